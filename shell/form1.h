// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop.h"
#include "module1.h"
#include "randomsource.h"
#include "tray.h"
#include "traywindow.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class Form2;
class help_frm;
class QAction;
class QLabel;
class QPushButton;
class QTimer;
class version_frm;

// The main window: the tray with the lots on it, the two rock buttons and the
// auto button. It keeps the lots' places in twips and shows them in pixels;
// the rocking itself is the Tray's.
class Form1 : public QMainWindow, public TrayWindow {
    Q_OBJECT

public:
    Form1(Module1& lottery, RandomSource& random, Desktop& desktop, QWidget* parent = nullptr);
    ~Form1() override;

    Tray& tray() { return m_tray; }

    enum class WizardMode { Modal, Modeless };
    // Shows the wizard, creating it if it is not open (a new one starts at
    // page 1); an open one is only brought to the front.
    void ShowWizard(WizardMode mode);
    Form2* Wizard() const;
    version_frm* About() const;
    help_frm* HelpWindow() const;

    // The menu commands.
    void MenukamikuziClick();
    void MenuendClick();
    void MenuhelpClick();
    void MenuversionClick();

    int Image1Left() const override;
    void SetImage1Left(int left) override;
    float Image2Left(int i) const override;
    float Image2Top(int i) const override;
    void SetImage2Left(int i, float left) override;
    void SetImage2Top(int i, float top) override;
    void SetImage2Visible(int i, bool visible) override;
    void SetImage2ToolTip(int i, const QString& text) override;
    void SetImage2Answer(int i, bool answer) override;
    bool Command1Enabled(int i) const override;
    void SetCommand1Enabled(int i, bool enabled) override;
    void FocusCommand1(int i) override;
    void PressCommand1(int i) override;
    void SetCommand2Enabled(bool enabled) override;
    void SetCommand2Caption(const QString& caption) override;
    void StartTimer1() override;
    void StopTimer1() override;
    bool Timer1Running() const override;
    void MessageBox(const QString& prompt, MsgIcon icon, const QString& title) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateMenu();
    void CreateControls(QWidget* client);
    void LoadPictures();
    void PlaceImage1();
    void PlaceLot(int i);
    void StackLots();
    void ShowLot(int i);

    Module1& m_lottery;
    RandomSource& m_random;
    Desktop& m_desktop;
    Tray m_tray;
    QPointer<Form2> m_wizard;
    QPointer<version_frm> m_about;
    QPointer<help_frm> m_help;

    QAction* menukamikuzi = nullptr;
    QAction* menuend = nullptr;
    QAction* menuhelp = nullptr;
    QAction* menuversion = nullptr;

    QLabel* Image1 = nullptr;
    std::array<QLabel*, Module1::MaxLots> Image2{};
    std::array<QPushButton*, 2> Command1{};
    QPushButton* Command2 = nullptr;
    QTimer* Timer1 = nullptr;

    // Places in twips; the widgets show them rounded to whole pixels.
    int m_image1Left;
    std::array<float, Module1::MaxLots> m_lotLeft{};
    std::array<float, Module1::MaxLots> m_lotTop{};
    std::array<QString, Module1::MaxLots> m_lotText;
    std::array<bool, Module1::MaxLots> m_lotAnswer{};
    bool m_shownBefore = false;
};
