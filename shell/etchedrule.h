#pragma once

#include <QWidget>

// A horizontal rule two pixels high: a line in the window-text colour with a
// line in the window-background colour along its lower edge.
class EtchedRule : public QWidget {
public:
    explicit EtchedRule(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
