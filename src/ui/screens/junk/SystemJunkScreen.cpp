/*
 * Adapts the system-junk view model for the QML screen. It relays the view model's change signals
 * under its own names, hands byte counts to QML as doubles, and builds the progress, confirmation
 * and post-clean report texts in Chinese or English. The screen owns the group list model, which
 * is rebuilt each time a new view model is set. It also owns the list of expanded group keys,
 * which outlives view-model changes and is pushed into each new list model. A completed scan
 * reopens every group, and appear acts on a deep-clean request only the first time it runs.
 */
#include "ui/screens/junk/SystemJunkScreen.h"

#include "engine/cleaning/SystemJunkViewModel.h"
#include "common/format/Formatting.h"
#include "ui/models/SystemWords.h"
#include "ui/screens/junk/JunkGroupListModel.h"

#include <algorithm>

namespace velk::screens {
namespace {

// Keys of every scan category group, in the order of allScanCategoryGroups. They serve both as the
// starting expanded list and as the set of keys toggleGroupExpanded accepts.
QStringList allGroupKeys()
{
    QStringList keys;
    for (cleaning::ScanCategoryGroup group : cleaning::allScanCategoryGroups)
        keys.append(JunkGroupListModel::keyOf(group));
    return keys;
}

} // namespace

// The screen starts with every group expanded, so the first list model built in setViewModel shows
// all groups open.
SystemJunkScreen::SystemJunkScreen(QObject* parent)
    : QObject(parent)
    , m_expanded(allGroupKeys())
{
}

SystemJunkScreen::~SystemJunkScreen() = default;

// Replacing the view model drops the old one's connections, deletes the old list model and builds
// a new one over the new view model, carrying over the current expanded keys. Setting null leaves
// no list model at all.
void SystemJunkScreen::setViewModel(cleaning::SystemJunkViewModel* viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Disconnecting first stops signals from the old view model, including the scanComplete lambda
    // below, from reaching this screen after the swap.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    // The old list model was built over the old view model, so it is deleted rather than reused.
    // Deleting null does nothing.
    delete m_groups;
    m_groups = nullptr;
    m_viewModel = viewModel;
    if (viewModel) {
        m_groups = new JunkGroupListModel(viewModel, this);
        m_groups->setExpanded(m_expanded);
        connect(viewModel, &cleaning::SystemJunkViewModel::categoriesChanged, this, &SystemJunkScreen::categoriesChanged);
        connect(viewModel, &cleaning::SystemJunkViewModel::cleanReportChanged, this, &SystemJunkScreen::reportChanged);
        connect(viewModel, &cleaning::SystemJunkViewModel::errorMessageChanged, this, &SystemJunkScreen::failuresChanged);
        connect(viewModel, &cleaning::SystemJunkViewModel::totalFoundChanged, this, &SystemJunkScreen::totalFoundChanged);
        connect(viewModel, &cleaning::SystemJunkViewModel::totalCleanedChanged, this, &SystemJunkScreen::totalCleanedChanged);
        connect(viewModel, &cleaning::SystemJunkViewModel::scanningCategoryChanged, this,
                &SystemJunkScreen::scanningCategoryChanged);
        // Every completed scan opens all groups again; the value the view
        // model has when the screen is made changes nothing.
        connect(viewModel, &cleaning::SystemJunkViewModel::scanCompleteChanged, this, [this] {
            // The signal fires on every change. Only a change to complete reopens the groups, so a
            // scan that restarts leaves the user's collapsed groups as they are.
            if (m_viewModel && m_viewModel->scanComplete())
                expandAll();
        });
    }
    // These are emitted even when the new view model is null, so bindings reread the zero and
    // empty values the getters give without one.
    emit viewModelChanged();
    emit categoriesChanged();
    emit reportChanged();
    emit failuresChanged();
    emit scanningCategoryChanged();
    emit totalFoundChanged();
    emit totalCleanedChanged();
}

// Each byte count goes to QML as a double, and reads 0 when there is no view model.
double SystemJunkScreen::selectedSize() const
{
    return m_viewModel ? static_cast<double>(m_viewModel->selectedSize()) : 0.0;
}

double SystemJunkScreen::totalFound() const
{
    return m_viewModel ? static_cast<double>(m_viewModel->totalFound()) : 0.0;
}

double SystemJunkScreen::totalCleaned() const
{
    return m_viewModel ? static_cast<double>(m_viewModel->totalCleaned()) : 0.0;
}

// Counts the categories whose isDone() is true. With 3 of 8 done, the progress texts read "Scanned
// 3 / 8".
int SystemJunkScreen::doneCount() const
{
    if (!m_viewModel)
        return 0;
    const auto& categories = m_viewModel->categories();
    return static_cast<int>(
        std::count_if(categories.begin(), categories.end(), [](const cleaning::ScanCategory& c) { return c.isDone(); }));
}

int SystemJunkScreen::categoryCount() const
{
    return m_viewModel ? static_cast<int>(m_viewModel->categories().size()) : 0;
}

// Both progress texts count again on each call, so they match the categories at the moment the
// view rereads them.
QString SystemJunkScreen::progressText() const
{
    return QStringLiteral("已扫描 %1 / %2 类").arg(doneCount()).arg(categoryCount());
}

QString SystemJunkScreen::progressTextEnglish() const
{
    return QStringLiteral("Scanned %1 / %2").arg(doneCount()).arg(categoryCount());
}

// Keys that are not group keys are ignored, so m_expanded only ever holds distinct real keys. When
// removeOne finds nothing, the group was collapsed, so its key is appended and the group opens.
void SystemJunkScreen::toggleGroupExpanded(const QString& key)
{
    if (!allGroupKeys().contains(key))
        return;
    if (!m_expanded.removeOne(key))
        m_expanded.append(key);
    if (m_groups)
        m_groups->setExpanded(m_expanded);
    emit expandedGroupsChanged();
}

void SystemJunkScreen::expandAll()
{
    const QStringList all = allGroupKeys();
    // Because m_expanded holds only distinct known keys, an equal size means every group is
    // already open, and no signal is sent.
    if (m_expanded.size() == all.size())
        return;
    m_expanded = all;
    if (m_groups)
        m_groups->setExpanded(m_expanded);
    emit expandedGroupsChanged();
}

// Runs once per screen: later calls return at once, whatever deepCleanEntry they pass. A
// deep-clean entry preselects from a finished scan or else starts a scan. A plain entry does
// nothing.
void SystemJunkScreen::appear(bool deepCleanEntry)
{
    if (m_appeared)
        return;
    m_appeared = true;
    if (!deepCleanEntry || !m_viewModel)
        return;
    if (m_viewModel->scanComplete())
        m_viewModel->prepareDeepCleanSelection();
    else
        m_viewModel->startScan(false);
}

void SystemJunkScreen::deepCleanEntryChanged(bool deepCleanEntry)
{
    // Before the screen appears, its appear step looks at the request.
    if (!m_appeared || !deepCleanEntry || !m_viewModel)
        return;
    // After the screen has appeared, each deep-clean request preselects directly, without starting
    // a scan, whether or not one has completed.
    m_viewModel->prepareDeepCleanSelection();
}

QString SystemJunkScreen::scanningTitleIn(bool english) const
{
    // Gives an empty string when there is no view model or no category is being scanned.
    if (!m_viewModel || !m_viewModel->scanningCategory())
        return {};
    const cleaning::ScanCategoryID id = *m_viewModel->scanningCategory();
    return english ? englishTitle(id) : title(id);
}

// Lists, in category order, the selected categories that require confirmation. In English they are
// joined with ", ", in Chinese with the enumeration comma. Two such categories give "A, B" and
// none give an empty string.
QString SystemJunkScreen::confirmationTitles(bool english) const
{
    if (!m_viewModel)
        return {};
    QStringList titles;
    for (const cleaning::ScanCategory& category : m_viewModel->categories()) {
        if (requiresConfirmation(category.id) && category.isSelected())
            titles.append(english ? englishTitle(category.id) : title(category.id));
    }
    return titles.join(english ? QStringLiteral(", ") : QStringLiteral("、"));
}

// Picks one of four outcomes from the last clean report, in this order: nothing attempted, nothing
// freed, freed without failures, freed with failures. wantTitle chooses between the outcome's
// title and its body. Because of the order, a report with attempts and 0 freed bytes reads as
// nothing freed even if it also counts failures.
QString SystemJunkScreen::reportText(bool english, bool wantTitle) const
{
    if (!m_viewModel || !m_viewModel->cleanReport())
        return {};
    const cleaning::JunkCleanReport& report = *m_viewModel->cleanReport();
    // The freed size is formatted once, in the report's language. Only the last two outcomes use
    // it.
    const QString freed = fmt::byteCount(report.freedBytes, fmt::ByteStyle::File,
                                                   english ? fmt::Lang::English
                                                           : fmt::Lang::Chinese);
    if (report.attemptedCount == 0) {
        if (wantTitle)
            return english ? QStringLiteral("Nothing to Clean") : QStringLiteral("没有可清理项");
        return english ? QStringLiteral("No individual files were selected.") : QStringLiteral("没有选中任何具体文件。");
    }
    if (report.freedBytes == 0) {
        if (wantTitle)
            return english ? QStringLiteral("No Space Freed") : QStringLiteral("未释放空间");
        return english ? QStringLiteral("No files were deleted (often because Xcode or another app still has them "
                                        "open). Quit related apps, rescan and try again. Dashboard free space may "
                                        "update after a short delay.")
                       : QStringLiteral("没有文件被删除（常见原因：Xcode 或其它应用正在占用）。请退出相关应用后重扫再试；"
                                        "仪表盘可用空间可能稍后才更新。");
    }
    if (wantTitle)
        return english ? QStringLiteral("Cleanup Finished") : QStringLiteral("清理完成");
    if (report.failureCount < 1) {
        // A clean with no failures appends the layout's advice about what on this system can still
        // hold the space.
        const QString advice = models::systemwords::heldSpaceAdvice(models::systemwords::currentLayout()).pick(english);
        return (english ? QStringLiteral("Freed about %1. If the dashboard hasn\u2019t updated, wait a few seconds or "
                                         "switch tabs. ")
                        : QStringLiteral("已释放约 %1。若仪表盘暂未变化，请等待几秒或切到其它页再回来；"))
                   .arg(freed)
               + advice;
    }
    // With failures, the body gives the freed size and the failure count. For example, 2 failures
    // read "2 item(s) failed and remain in the list".
    const QString failed = QString::number(report.failureCount);
    return english ? QStringLiteral("Deleted about %1; %2 item(s) failed and remain in the list. Dashboard percent "
                                    "is whole-disk stats and may differ slightly from scanned logical sizes.")
                         .arg(freed, failed)
                   : QStringLiteral("已删除并释放约 %1；%2 项失败仍留在列表。仪表盘百分比是整盘统计，"
                                    "可能与扫描「逻辑大小」略有差别。")
                         .arg(freed, failed);
}

} // namespace velk::screens
