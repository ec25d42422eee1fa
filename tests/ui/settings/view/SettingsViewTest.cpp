/*
 * Drives the Settings page and its legal reader as QML views in a sized test window, and checks
 * what each shows and what it stores. SettingsViewTest builds SettingsView over an update
 * controller that makeUpdates creates first, because the view receives that controller as its
 * `updates` property. LegalReaderTest builds LegalReaderView alone for a given document. Results
 * are read back through the defaults store's write log, the language defaults, the fetch counter,
 * the fake workspace's recorded calls and the sheet window. The two Pictures tests run only when
 * VELK_SHOT_DIR is set.
 */
#include "SettingsScreenFixture.h"
#include "services/update/UpdateTestSupport.h"
#include "ui/design/Presentation.h"
#include "ui/settings/SupportLinks.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>

namespace velk::test {
namespace {

// The Settings page in a window of its size.
class SettingsViewTest : public SettingsScreenFixture {
protected:
    // The page window is 610 wide and 754 tall; the legal sheet it opens is expected at the
    // swapped size, 754 by 610.
    SettingsViewTest() { window.resize(610, 754); }

    // `arguments` go to makeUpdates, e.g. "-UpdateUIPreview" for a waiting update; the controller
    // must exist before the build because its pointer is handed to the view. Callers assert the
    // result, so a null item fails the test.
    QQuickItem* showSettings(QStringList arguments = {})
    {
        makeUpdates(std::move(arguments));
        return buildSettingsType("SettingsView", {{"updates", QVariant::fromValue(updates.get())}});
    }

    // Same as showSettings, but the controller is made from the given dependencies, for instance
    // with the real network fetch put in.
    QQuickItem* showSettingsOver(UpdateController::Dependencies deps)
    {
        makeUpdates(std::move(deps));
        return buildSettingsType("SettingsView", {{"updates", QVariant::fromValue(updates.get())}});
    }

    // Every value written to samplingInterval, in write order; tests compare whole lists or the
    // length before and after an action to count writes.
    QVariantList intervalWrites() const { return defaults->writesTo(QStringLiteral("samplingInterval")); }

    design::Presentation* legalSheet() { return find<design::Presentation>("settings.legalSheet"); }
};

TEST_F(SettingsViewTest, ShowingThePageWritesNothingAndReadsTheStoredInterval)
{
    ASSERT_TRUE(showSettings());
    EXPECT_EQ(text("settings.samplingValue"), "2.0s");
    EXPECT_DOUBLE_EQ(find("settings.samplingSlider")->property("value").toDouble(), 2.0);
    EXPECT_TRUE(intervalWrites().isEmpty());
    // The first page is dropped so that the rebuild reads the seeded value afresh; an empty write
    // log both times shows that reading the interval never writes it back.
    item.reset();

    // The seeded value is expected not to appear among the writes.
    defaults->seed("samplingInterval", 4.5);
    ASSERT_TRUE(buildSettingsType("SettingsView", {{"updates", QVariant::fromValue(updates.get())}}));
    EXPECT_EQ(text("settings.samplingValue"), "4.5s");
    EXPECT_TRUE(intervalWrites().isEmpty());
}

TEST_F(SettingsViewTest, EachSliderStepIsWrittenAtOnce)
{
    ASSERT_TRUE(showSettings());
    QQuickItem* slider = find("settings.samplingSlider");
    // A screen reader finds it by its row's title, with its range and step.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(slider);
    ASSERT_TRUE(reader && reader->valueInterface());
    // The same interface is queried after each language switch, so its name must follow the
    // current language without being fetched again.
    for (const auto& [lang, title] : {std::pair { "zh-Hans", "采样间隔" }, std::pair { "en", "Sampling interval" }}) {
        language().setCurrent(lang);
        EXPECT_EQ(reader->text(QAccessible::Name).toStdString(), title);
    }
    // Back to Chinese, the language the other tests expect the page to start in.
    language().setCurrent("zh-Hans");
    EXPECT_EQ(reader->valueInterface()->minimumValue().toDouble(), 1.0);
    EXPECT_EQ(reader->valueInterface()->maximumValue().toDouble(), 5.0);
    EXPECT_EQ(reader->valueInterface()->minimumStepSize().toDouble(), 0.5);
    slider->forceActiveFocus();
    // From 2.0 one Right step of 0.5 gives 2.5, written at once; the two Left presses then give
    // 2.0 and 1.5, one write each, hence the three-entry list.
    key(Qt::Key_Right);
    EXPECT_EQ(text("settings.samplingValue"), "2.5s");
    EXPECT_EQ(intervalWrites(), QVariantList{2.5});
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(text("settings.samplingValue"), "1.5s");
    EXPECT_EQ(intervalWrites(), (QVariantList{2.5, 2.0, 1.5}));

    // A click at the far end lands on the last step.
    click(slider, QPointF(slider->width() - 1, slider->height() / 2));
    // A click one pixel from the right edge maps to the maximum, 5.0, and the store holds it.
    EXPECT_EQ(text("settings.samplingValue"), "5.0s");
    EXPECT_DOUBLE_EQ(defaults->number("samplingInterval").value_or(0), 5.0);
    // A click one pixel from the left edge maps to the minimum, 1.0.
    click(slider, QPointF(1, slider->height() / 2));
    EXPECT_EQ(text("settings.samplingValue"), "1.0s");
    EXPECT_DOUBLE_EQ(defaults->number("samplingInterval").value_or(0), 1.0);
}

// Voice control and screen readers set a value through the accessibility
// interface; it is chosen as a drag chooses it: on the nearest step within
// 1…5, shown and written at once; one that lands on the value shown already
// writes nothing, and one that is not a number changes nothing.
TEST_F(SettingsViewTest, AValueSetThroughTheAccessibilityInterfaceIsChosenAsADragChoosesIt)
{
    ASSERT_TRUE(showSettings());
    QQuickItem* slider = find("settings.samplingSlider");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(slider);
    ASSERT_TRUE(reader && reader->valueInterface());
    // One value set through the accessibility interface: the value set, the step expected on the
    // slider and in the store, the label expected, and whether exactly one new write follows.
    struct Case {
        double set;
        double chosen;
        const char* shown;
        bool written;
    };
    // The cases run in order, each starting from the one before: NaN keeps 3.5; 5.1 after 9.0
    // rounds to the 5.0 already shown and writes nothing; 1.2 after -3.0 stays at 1.0; 2.74 lies
    // 0.24 from 2.5 and 0.26 from 3.0, so it becomes 2.5. Six of the nine cases write.
    const Case cases[] = {
        {3.5, 3.5, "3.5s", true},    // on a step
        {qQNaN(), 3.5, "3.5s", false},  // not a number: nothing changes
        {4.2, 4.0, "4.0s", true},    // off a step: the nearest below
        {1.8, 2.0, "2.0s", true},    // the nearest above
        {9.0, 5.0, "5.0s", true},    // above the range
        {5.1, 5.0, "5.0s", false},   // the value shown already
        {-3.0, 1.0, "1.0s", true},   // below the range
        {1.2, 1.0, "1.0s", false},
        {2.74, 2.5, "2.5s", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The count is taken before each case, so each case adds either zero or one write.
        const qsizetype writes = intervalWrites().size();
        reader->valueInterface()->setCurrentValue(c.set);
        EXPECT_EQ(text("settings.samplingValue"), c.shown);
        EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), c.chosen);
        EXPECT_DOUBLE_EQ(reader->valueInterface()->currentValue().toDouble(), c.chosen);
        EXPECT_EQ(intervalWrites().size(), writes + (c.written ? 1 : 0));
        // The store holds the chosen value even in cases that add no write, since an earlier case
        // already wrote it.
        EXPECT_DOUBLE_EQ(defaults->number("samplingInterval").value_or(0), c.chosen);
    }

    // The keys still step from there, once each.
    slider->forceActiveFocus();
    key(Qt::Key_Right);
    EXPECT_EQ(text("settings.samplingValue"), "3.0s");
    // The six writes from the cases plus this key step make seven.
    EXPECT_EQ(intervalWrites().size(), 7);
    EXPECT_EQ(intervalWrites().last(), 3.0);
}

TEST_F(SettingsViewTest, ALanguageChipSwitchesEveryTextAtOnceAndPersists)
{
    ASSERT_TRUE(showSettings());
    EXPECT_EQ(text("settings.title"), "偏好设置");
    EXPECT_TRUE(find("settings.languageChip.zh")->property("checked").toBool());
    // The log is cleared so that only the chip clicks are counted.
    languageDefaults()->clearWrites();

    click("settings.languageChip.en");
    EXPECT_EQ(language().current(), "en");
    EXPECT_EQ(text("settings.title"), "Settings");
    EXPECT_EQ(text("settings.footer"), "Free to use · Voluntary support for maintenance");
    EXPECT_EQ(text("settings.updateRow"), "Check for Updates");
    EXPECT_EQ(text("settings.feedbackRow"), "Feedback");
    EXPECT_EQ(find("settings.feedbackRow")->property("detail").toString(), "Issues & ideas");
    EXPECT_EQ(text("settings.githubRow"), "GitHub");
    EXPECT_EQ(find("settings.githubRow")->property("detail").toString(), "Source & release notes");
    EXPECT_TRUE(find("settings.languageChip.en")->property("checked").toBool());
    EXPECT_FALSE(find("settings.languageChip.zh")->property("checked").toBool());
    EXPECT_EQ(languageDefaults()->string("language"), "en");

    // The chip already chosen changes nothing, not even the stored value.
    languageDefaults()->clearWrites();
    click("settings.languageChip.en");
    // Clicking the chip that is already checked must leave the write log empty.
    EXPECT_TRUE(languageDefaults()->writesTo("language").isEmpty());

    // The zh chip stores the code "zh-Hans"; the GitHub title stays the same in both languages
    // while its detail is translated.
    click("settings.languageChip.zh");
    EXPECT_EQ(text("settings.title"), "偏好设置");
    EXPECT_EQ(text("settings.githubRow"), "GitHub");
    EXPECT_EQ(find("settings.githubRow")->property("detail").toString(), "源码与发行说明");
    EXPECT_EQ(languageDefaults()->string("language"), "zh-Hans");
}

TEST_F(SettingsViewTest, TheUpdateRowChecksAndIsDisabledWithASpinnerWhileChecking)
{
    ASSERT_TRUE(showSettings());
    // One fetch has already happened by the time the page is shown: the check made at start-up.
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(shows("settings.updateChevron"));
    EXPECT_FALSE(shows("settings.updateSpinner"));
    EXPECT_FALSE(shows("settings.updateDot"));

    click("settings.updateRow");
    EXPECT_EQ(fetches, 2);
    EXPECT_TRUE(updates->isChecking());
    EXPECT_FALSE(find("settings.updateRow")->isEnabled());
    EXPECT_TRUE(shows("settings.updateSpinner"));
    EXPECT_FALSE(shows("settings.updateChevron"));

    click("settings.updateRow");
    // The row is disabled while checking, so this click must not raise the count.
    EXPECT_EQ(fetches, 2) << "a disabled row starts no second check";

    // An empty answer ends the check without an update, which re-enables the row and raises the
    // connection-failure alert.
    answer(std::nullopt);
    EXPECT_TRUE(find("settings.updateRow")->isEnabled());
    EXPECT_TRUE(shows("settings.updateChevron"));
    ASSERT_TRUE(updates->hasStatusAlert());
    EXPECT_EQ(updates->statusAlert()->message, "无法连接更新服务器");
}

TEST_F(SettingsViewTest, WithAnUpdateWaitingTheRowPulsesAndOffersItWithoutAsking)
{
    // With this argument an update is already waiting, so the row shows a pulsing dot.
    ASSERT_TRUE(showSettings({"-UpdateUIPreview"}));
    EXPECT_TRUE(shows("settings.updateDot"));
    EXPECT_TRUE(find("settings.updateDot")->property("pulsing").toBool());
    const int before = fetches;
    click("settings.updateRow");
    // Clicking offers the waiting update straight away, with no new fetch.
    EXPECT_EQ(fetches, before);
    ASSERT_TRUE(updates->hasPromptUpdate());
    EXPECT_EQ(updates->promptUpdate()->version, "1.3.0");
}

TEST_F(SettingsViewTest, ACheckOverTheNetworkShowsTheSpinnerUntilTheServerAnswers)
{
    LoopbackServer server;
    ASSERT_TRUE(server.isListening());
    // Points the update check at the loopback server for this test's lifetime.
    ScopedUpdateServer pointAt(server.baseUrl());
    ASSERT_TRUE(pointAt.accepted());
    LoopbackServer::Response held;
    held.body = manifest("99.0", "https://updates.test/download/new.dmg", ",\"notes\":\"Faster scans\"");
    // A held response is not sent until `release`, so the check stays in progress and the spinner
    // can be observed.
    held.held = true;
    server.respond("/download/update.json", held);
    // The other manifest path answers 404, so only update.json can offer an update.
    server.respond("/download/latest.json", 404, "");

    UpdateController::Dependencies deps = doubles();
    // The test doubles are kept except the fetch, which is swapped for the real network one.
    deps.fetch = UpdateCheck::fetch;
    ASSERT_TRUE(showSettingsOver(std::move(deps)));
    // The start-up check asks the server too; let it end.
    ASSERT_TRUE(runUntil([&] { return server.requestsFor("/download/update.json").size() == 1; }));
    server.release("/download/update.json");
    ASSERT_TRUE(runUntil([&] { return !updates->isChecking(); }));
    EXPECT_TRUE(shows("settings.updateDot"));
    // Skipping the offered version hides the dot, which sets up the check below that offers it
    // anyway.
    updates->skip("99.0");
    EXPECT_FALSE(shows("settings.updateDot"));

    click("settings.updateRow");
    // Waiting for the second request ensures the state is inspected while its response is still
    // held.
    ASSERT_TRUE(runUntil([&] { return server.requestsFor("/download/update.json").size() == 2; }));
    EXPECT_TRUE(shows("settings.updateSpinner"));
    EXPECT_FALSE(find("settings.updateRow")->isEnabled());
    server.release("/download/update.json");
    ASSERT_TRUE(runUntil([&] { return !updates->isChecking(); }));
    EXPECT_TRUE(shows("settings.updateChevron"));
    // A check the user asked for offers even the skipped version.
    ASSERT_TRUE(updates->hasPromptUpdate());
    EXPECT_EQ(updates->promptUpdate()->version, "99.0");
    EXPECT_EQ(updates->promptUpdate()->notes, "Faster scans");
    EXPECT_FALSE(shows("settings.updateDot"));
}

TEST_F(SettingsViewTest, SupportRowsOpenTheTwoAddressesInTheBrowser)
{
    ASSERT_TRUE(showSettings());
    click("settings.githubRow");
    click("settings.feedbackRow");
    // The calls must match the click order: repository first, then feedback.
    const QList<FakeWorkspace::Call> expected{
        {"openUrl", {settings::SupportLinks::repository().toString()}},
        {"openUrl", {settings::SupportLinks::feedback().toString()}},
    };
    EXPECT_EQ(fakeWorkspace().calls(), expected);
    EXPECT_TRUE(settings::SupportLinks::repository().isValid());
    EXPECT_TRUE(settings::SupportLinks::feedback().isValid());
    EXPECT_EQ(settings::SupportLinks::repository().scheme(), "https");
    EXPECT_EQ(settings::SupportLinks::feedback().scheme(), "https");
}

TEST_F(SettingsViewTest, LegalRowsOpenTheReaderWhichCloseAndEscapeClose)
{
    ASSERT_TRUE(showSettings());
    // The sheet window exists before any row opens it, so the test can wait on its exposure later.
    QQuickWindow* sheetWindow = sheetWindowOf(legalSheet());
    ASSERT_TRUE(sheetWindow);

    click("settings.privacyRow");
    // The page records which document the sheet shows; closing the sheet by either way clears it.
    EXPECT_EQ(item->property("legalDocument").toString(), "privacy");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheetWindow));
    EXPECT_EQ(sheetWindow->size(), QSize(754, 610));
    EXPECT_EQ(textIn(sheetWindow, "legal.title"), "隐私政策");
    QTest::keyClick(sheetWindow, Qt::Key_Escape);
    EXPECT_FALSE(sheetWindow->isVisible());
    EXPECT_TRUE(item->property("legalDocument").toString().isEmpty());

    // With the Settings window at the screen's left edge the wider reader
    // still opens inside the screen.
    window.setPosition(window.screen()->availableGeometry().topLeft());
    click("settings.termsRow");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheetWindow));
    // The whole sheet window must fit in the screen's available area even with the page pinned at
    // its left edge.
    EXPECT_TRUE(window.screen()->availableGeometry().contains(sheetWindow->geometry()));
    EXPECT_EQ(textIn(sheetWindow, "legal.title"), "使用条款");
    clickIn(sheetWindow, findIn(sheetWindow, "legal.close"));
    EXPECT_FALSE(sheetWindow->isVisible());
    EXPECT_TRUE(item->property("legalDocument").toString().isEmpty());
}

// The reader on its own, as the sheet shows it.
class LegalReaderTest : public SettingsScreenFixture {
protected:
    // The reader is given the size that the sheet window shows it at.
    LegalReaderTest() { window.resize(754, 610); }

    QQuickItem* showReader(const QString& document)
    {
        return buildSettingsType("LegalReaderView", {{"document", document}});
    }

    QList<QQuickItem*> sections() { return findAll("legal.section"); }

    // The `text` of every item with this object name, in the order findAll returns them.
    QStringList texts(const char* name)
    {
        QStringList found;
        for (QQuickItem* i : findAll(name))
            found.append(i->property("text").toString());
        return found;
    }
};

TEST_F(LegalReaderTest, EachDocumentShowsSixNonEmptySectionsInBothLanguages)
{
    for (const QString& document : {QStringLiteral("privacy"), QStringLiteral("terms")}) {
        SCOPED_TRACE(document.toStdString());
        for (const QString& lang : {QStringLiteral("zh-Hans"), QStringLiteral("en")}) {
            SCOPED_TRACE(lang.toStdString());
            language().setCurrent(lang);
            ASSERT_TRUE(showReader(document));
            settle();
            // The reader is rebuilt for each document and language and dropped at the end of the
            // pass, so every pass starts from a fresh view.
            EXPECT_EQ(sections().size(), 6);
            const QStringList titles = texts("legal.sectionTitle");
            const QStringList bodies = texts("legal.sectionBody");
            ASSERT_EQ(titles.size(), 6);
            ASSERT_EQ(bodies.size(), 6);
            for (int i = 0; i < 6; ++i) {
                EXPECT_FALSE(titles[i].trimmed().isEmpty()) << i;
                // Each body must hold more than 60 characters after trimming, which rules out
                // placeholders.
                EXPECT_GT(bodies[i].trimmed().size(), 60) << i;
            }
            // The last-updated line is worded separately for each language.
            EXPECT_EQ(text("legal.updated"),
                      lang == "en" ? "Last updated: November 16, 2026" : "最后更新：2026 年 11 月 16 日");
            item.reset();
        }
    }
}

TEST_F(LegalReaderTest, ThePickerSwitchesTheWholeProgramsLanguageInPlace)
{
    ASSERT_TRUE(showReader("terms"));
    settle();
    EXPECT_EQ(text("legal.title"), "使用条款");
    EXPECT_EQ(texts("legal.sectionTitle").value(0), "使用范围与版本");
    EXPECT_EQ(find("legal.languagePicker")->property("currentValue").toString(), "zh-Hans");

    // Segment 1 is English and segment 0 is Chinese; the picker changes the language for the whole
    // program and stores it in the language defaults.
    click("segmentedPicker.segment.1");
    EXPECT_EQ(language().current(), "en");
    EXPECT_EQ(languageDefaults()->string("language"), "en");
    EXPECT_EQ(text("legal.title"), "Terms of use");
    EXPECT_EQ(text("legal.close"), "Close");
    EXPECT_EQ(texts("legal.sectionTitle").value(0), "Scope and versions");
    EXPECT_EQ(texts("legal.sectionTitle").value(5), "Privacy, third parties and contact");

    click("segmentedPicker.segment.0");
    EXPECT_EQ(text("legal.title"), "使用条款");
    EXPECT_EQ(text("legal.close"), "关闭");
}

TEST_F(LegalReaderTest, BodiesAreSelectableAndLongOnesScrollBelowTheFixedHeader)
{
    ASSERT_TRUE(showReader("privacy"));
    settle();
    // The second section's body; value(1) yields null when fewer than two bodies exist, which the
    // assert then catches.
    QQuickItem* body = findAll("legal.sectionBody").value(1);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->property("selectByMouse").toBool());
    // Invoked by name, as the QML text item's selectAll method.
    QMetaObject::invokeMethod(body, "selectAll");
    EXPECT_EQ(body->property("selectedText").toString(), body->property("text").toString());

    auto* scroll = find("legal.scroll");
    EXPECT_GT(scroll->property("contentHeight").toDouble(), scroll->height());
    const QPointF titleBefore = find("legal.title")->mapToScene({});
    scroll->setProperty("contentY", 200);
    settle();
    // After scrolling by 200, the title's position in the scene is unchanged, so the header lies
    // outside the scrolled content.
    EXPECT_EQ(find("legal.title")->mapToScene({}), titleBefore);

    // The bodies carry their extra line spacing.
    auto* document = body->property("textDocument").value<QQuickTextDocument*>();
    ASSERT_TRUE(document);
    const QTextBlockFormat format = document->textDocument()->begin().blockFormat();
    // With LineDistanceHeight, the value is the spacing in pixels placed between lines, here 6.
    EXPECT_EQ(format.lineHeightType(), QTextBlockFormat::LineDistanceHeight);
    EXPECT_DOUBLE_EQ(format.lineHeight(), 6);
}

// Pictures of the page and the reader in both themes and both languages.
TEST_F(SettingsViewTest, Pictures)
{
    if (qEnvironmentVariable("VELK_SHOT_DIR").isEmpty())
        GTEST_SKIP() << "pictures only when VELK_SHOT_DIR is set";
    for (const QString& theme : {QStringLiteral("classic"), QStringLiteral("cyber")}) {
        design::ThemeManager::shared().setCurrentRawValue(theme);
        for (const QString& lang : {QStringLiteral("zh-Hans"), QStringLiteral("en")}) {
            language().setCurrent(lang);
            // The page is built once, on the first pass, and then reused, so each shot shows the
            // theme and language switched on a live page.
            if (!item) {
                ASSERT_TRUE(showSettings({"-UpdateUIPreview"}));
            }
            settle();
            shoot(QString("settings-%1-%2").arg(theme, lang));
            find("settings.scroll")->setProperty("contentY", 400);
            settle();
            shoot(QString("settings-%1-%2-scrolled").arg(theme, lang));
            // Scrolled back to the top so that the next pair of shots starts from the same place.
            find("settings.scroll")->setProperty("contentY", 0);
        }
    }
    // The default theme is restored so that later tests do not inherit the last one.
    design::ThemeManager::shared().setCurrentRawValue("classic");
}

TEST_F(LegalReaderTest, Pictures)
{
    if (qEnvironmentVariable("VELK_SHOT_DIR").isEmpty())
        GTEST_SKIP() << "pictures only when VELK_SHOT_DIR is set";
    for (const QString& theme : {QStringLiteral("classic"), QStringLiteral("cyber")}) {
        design::ThemeManager::shared().setCurrentRawValue(theme);
        for (const QString& lang : {QStringLiteral("zh-Hans"), QStringLiteral("en")}) {
            language().setCurrent(lang);
            // As above, a single reader is built and the theme and language are switched on it.
            if (!item) {
                ASSERT_TRUE(showReader("privacy"));
            }
            settle();
            shoot(QString("legal-%1-%2").arg(theme, lang));
        }
    }
    // The default theme is restored for the tests that follow.
    design::ThemeManager::shared().setCurrentRawValue("classic");
}

} // namespace
} // namespace velk::test
