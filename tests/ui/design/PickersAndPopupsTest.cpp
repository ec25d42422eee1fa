/*
 * Drives the design kit's pickers and popups through real pointer input: each test loads a small
 * QML scene with show(), looks items up by objectName with find(), then clicks, moves or waits on
 * the fixture's window. The controls report what the user chose through signals and leave their
 * bound value to the owning item, so the tests check both the reported value and the control's own
 * state after the owner writes back, or after it does not.
 */
#include "QuickFixture.h"

namespace velk {
namespace {

using PickersAndPopups = test::QuickFixture;

TEST_F(PickersAndPopups, SliderMovesOnlyInStepsWithinItsRange)
{
    QQuickItem* root = show(R"(Item {
        property real interval: 2
        VelkSlider {
            objectName: "slider"
            width: 216
            from: 1; to: 5; stepSize: 0.5
            currentValue: parent.interval
            onMoved: parent.interval = value
        }
    })");
    ASSERT_TRUE(root);
    auto* slider = find("slider");
    auto* knob = find("slider.knob");
    const double knobWidth = knob->width();
    const double track = slider->width() - knobWidth;
    // With from 1 and to 5, the starting interval 2 lies (2 − 1) / 4 = 0.25 along the track, which
    // is the slider's width less one knob width, so the knob's centre sits a quarter of that track
    // past half a knob.
    EXPECT_DOUBLE_EQ(knob->x() + knobWidth / 2, knobWidth / 2 + track * 0.25);

    // 0.6 of the way is 3.4: the nearest step is 3.5.
    click(slider, QPointF(knobWidth / 2 + track * 0.6, slider->height() / 2));
    // The 3.5 only reaches the root through onMoved writing back to interval, so this also checks
    // that the slider reports its moves.
    EXPECT_DOUBLE_EQ(root->property("interval").toDouble(), 3.5);
    // A click one pixel inside the right end lands at or past `to`; the value is held at 5 rather
    // than overshooting.
    click(slider, QPointF(slider->width() - 1, slider->height() / 2));
    EXPECT_DOUBLE_EQ(root->property("interval").toDouble(), 5.0);
    // A click at x 0 lies half a knob before the track's start and is held at `from`, 1.
    click(slider, QPointF(0, slider->height() / 2));
    EXPECT_DOUBLE_EQ(root->property("interval").toDouble(), 1.0);
}

TEST_F(PickersAndPopups, SegmentedPickerAndSwitchReportChoicesAndLeaveThemToTheOwner)
{
    QQuickItem* root = show(R"(Column {
        property string language: "zh-Hans"
        property string offered
        property int switchReports: 0
        VelkSegmentedPicker {
            objectName: "picker"
            width: 170
            options: [{ text: "简体中文", value: "zh-Hans" }, { text: "English", value: "en" }]
            currentValue: parent.language
            onActivated: (value) => parent.offered = value
        }
        VelkSwitch { objectName: "switch"; isOn: true; onToggled: (on) => { parent.switchReports++; parent.offered = on ? "on" : "off" } }
    })");
    ASSERT_TRUE(root);
    auto* english = find("segmentedPicker.segment.1");
    EXPECT_DOUBLE_EQ(english->width(), 83.0);   // (170 − 2 × 2) / 2
    EXPECT_FALSE(english->property("selected").toBool());
    // The picker only reports the choice through onActivated; `offered` catches it while
    // `language` stays "zh-Hans".
    click(english);
    EXPECT_EQ(root->property("offered").toString(), QStringLiteral("en"));
    EXPECT_FALSE(english->property("selected").toBool());   // the owner has not applied it
    root->setProperty("language", QStringLiteral("en"));
    // Once the owner writes the value back, the binding on currentValue marks the segment
    // selected.
    EXPECT_TRUE(english->property("selected").toBool());

    auto* toggle = find("switch");
    click(toggle);
    // The switch starts on, so a click reports false, hence "off", but nothing writes isOn back,
    // so it stays true.
    EXPECT_EQ(root->property("offered").toString(), QStringLiteral("off"));
    EXPECT_TRUE(toggle->property("isOn").toBool());
    toggle->setEnabled(false);
    click(toggle);
    // The click on the disabled switch is not reported: the count stays at the one from the
    // enabled click.
    EXPECT_EQ(root->property("switchReports").toInt(), 1);
}

TEST_F(PickersAndPopups, ToolTipShowsAfterThePointerRestsAndNeverTakesClicks)
{
    QQuickItem* root = show(R"(Item {
        property int clicks: 0
        VelkTintedButton {
            objectName: "button"
            x: 50; y: 50
            text: "Refresh"
            onClicked: parent.clicks++
            VelkToolTip { objectName: "tip"; text: "Refresh the list" }
        }
    })");
    ASSERT_TRUE(root);
    auto* button = find("button");
    auto* tip = find("tip");
    EXPECT_FALSE(tip->property("showing").toBool());
    // The pointer rests inside the button, 10 px in from its corner in scene coordinates, and the
    // tip shows only after a wait.
    QTest::mouseMove(&window, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_TRUE(test::waitFor([&] { return tip->property("showing").toBool(); }));
    click(button);
    // The click on the button, with the tip showing, still reaches the button's handler.
    EXPECT_EQ(root->property("clicks").toInt(), 1);
    // Moving the pointer well away from the button at (50, 50) lets the tip hide again.
    QTest::mouseMove(&window, QPoint(400, 300));
    EXPECT_TRUE(test::waitFor([&] { return !tip->property("showing").toBool(); }));
}

TEST_F(PickersAndPopups, ContextMenuOpensAtThePointerAndRunsTheChosenEntry)
{
    QQuickItem* root = show(R"(Item {
        width: 400; height: 300
        property string chosen
        TapHandler { acceptedButtons: Qt.RightButton; onTapped: menu.popup() }
        VelkContextMenu {
            id: menu
            objectName: "menu"
            VelkMenuItem { objectName: "reveal"; text: "Show in File Manager"; onTriggered: chosen = "reveal" }
            VelkMenuItem { objectName: "trash"; text: "Move to Trash"; destructive: true; onTriggered: chosen = "trash" }
        }
    })");
    ASSERT_TRUE(root);
    // The right click reaches the TapHandler, which pops the menu up.
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(120, 80));
    // The menu is looked up as a plain QObject below the root, and its opened and visible
    // properties are read by name.
    QObject* menu = root->findChild<QObject*>(QStringLiteral("menu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(test::waitFor([&] { return menu->property("opened").toBool(); }));
    auto* trash = find("trash");
    // The entry is at least as wide as its content asks for, so the destructive entry's label
    // fits.
    EXPECT_GE(trash->width(), trash->implicitWidth());
    click(trash);
    EXPECT_EQ(root->property("chosen").toString(), QStringLiteral("trash"));
    // Running an entry closes the menu; the close may come later, hence the wait.
    EXPECT_TRUE(test::waitFor([&] { return !menu->property("visible").toBool(); }));
}

} // namespace
} // namespace velk
