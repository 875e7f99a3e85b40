#pragma once

#include "randomsource.h"

#include <QList>

// Hands out a fixed script of draws; running dry is a test failure, reported
// through exhausted() rather than an abort so the test can say what it wanted.
class ScriptedRandom final : public RandomSource {
public:
    QList<float> script;
    int drawn = 0;
    int reseeds = 0;
    bool exhausted = false;

    ScriptedRandom() = default;
    explicit ScriptedRandom(QList<float> s) : script(std::move(s)) {}

    void push(std::initializer_list<float> values) { script.append(QList<float>(values)); }
    int left() const { return int(script.size()) - drawn; }

    float operator()() override
    {
        if (drawn >= script.size()) {
            exhausted = true;
            return 0.0f;
        }
        return script[drawn++];
    }
    void Reseed() override { ++reseeds; }
};
