/*
 * Implements the junk view model on the main thread. startScan makes a cancel token and a ScanRun,
 * and scanCategory sends one category at a time to the executor; each result returns through
 * categoryScanned, which adopts it and starts the next index until finishScan runs. A run counts
 * only while its token is the stored m_scanTask and is unset, so late results from a stopped or
 * replaced scan are dropped. clean copies the selected items, removes them in the background and
 * rescans the categories where items vanished; finishClean then applies the outcome. Changes to
 * m_categories are followed by publishCategory or publishCategories, which keeps the list model
 * and categoriesChanged in step.
 */
#include "engine/cleaning/SystemJunkViewModel.h"

#include "engine/cleaning/JunkItemRemover.h"
#include "common/format/Formatting.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/locations/SafeFolders.h"

#include <QPointer>
#include <algorithm>
#include <set>

namespace velk::cleaning {
namespace {

// The selected, found and cleaned totals all go through here, so they share the File byte style.
QString fileStyle(std::int64_t bytes)
{
    return fmt::byteCount(bytes, fmt::ByteStyle::File);
}

} // namespace

SystemJunkViewModel::SystemJunkViewModel(QObject* parent)
    : QObject(parent)
    , m_categories(allScanCategoryIDs.begin(), allScanCategoryIDs.end())
    , m_categoryModel(m_categories, this)
{
}

SystemJunkViewModel::~SystemJunkViewModel()
{
    // Setting the flag stops background tasks and queued steps at their next check; the QPointer
    // each callback holds also turns null, so no result reaches a destroyed object.
    if (m_scanTask)
        m_scanTask->store(true);
}

// ---- Scanning -------------------------------------------------------------

void SystemJunkViewModel::startScan(bool autoCleanWhenDone)
{
    // The previous run's token is set and no longer equals m_scanTask, so isCurrent drops any of
    // its results that are still pending.
    stopScan();
    m_autoCleanAfterScan = autoCleanWhenDone;
    setIsScanning(true);
    setScanComplete(false);
    // Shows the first category before its task starts; scanCategory then sets the category for
    // each index.
    setScanningCategory(allScanCategoryIDs.front());
    setTotalFound(0);
    // Every list is emptied and marked scanning before any result arrives, so nothing from an
    // earlier scan stays on screen.
    for (ScanCategory& category : m_categories) {
        category.items.clear();
        category.scanState = ScanState::scanning();
    }
    publishCategories();

    m_scanTask = platform::core::makeCancelToken();
    // The background tasks share a const copy of m_scanner, so they never touch the member off the
    // main thread; the judge starts null and the first category's task makes it.
    const ScanRun run{m_scanTask, std::make_shared<const SystemJunkScanner>(m_scanner), nullptr};
    scanCategory(run, 0);
}

// Runs on the main thread before each category: the category's scan goes to
// the background and comes back through categoryScanned().
void SystemJunkViewModel::scanCategory(const ScanRun& run, std::size_t index)
{
    if (run.cancel->load())
        return;
    // With N categories, index N means every category is done, so the run ends here.
    if (index == allScanCategoryIDs.size()) {
        finishScan(run);
        return;
    }
    const ScanCategoryID id = allScanCategoryIDs[index];
    // A run that is no longer current still finishes its own chain, but it must not change what is
    // shown.
    if (isCurrent(run))
        setScanningCategory(id);

    const QPointer<SystemJunkViewModel> self(this);
    // The executor finishes its work before it goes, so the work may hold it
    // plainly (holding a share could end it on its own thread).
    platform::core::Executor* executor = platform::core::service<platform::core::Executor>().get();
    // The task runs on a background thread, and this lambda captures only copies and the QPointer.
    executor->run(platform::core::Priority::UserInitiated, [self, executor, run, index, id] {
        if (run.cancel->load())
            return;
        // The first task reads the mount table off the main thread, and the judged run carries
        // that judge forward, so every later category reuses it.
        ScanRun judged{run.cancel, run.scanner, run.judge ? run.judge : run.scanner->makeJudge()};
        std::vector<FileItem> items = judged.scanner->scan(id, *judged.judge);
        // Checked again because the scan can take long: a scan cancelled meanwhile queues nothing
        // to the main thread.
        if (run.cancel->load())
            return;
        // Back on the main thread, the result is dropped if the view model has been destroyed.
        executor->toMain(self, [self, judged = std::move(judged), index, items = std::move(items)]() mutable {
            if (self)
                self->categoryScanned(std::move(judged), index, std::move(items));
        });
    });
}

void SystemJunkViewModel::categoryScanned(ScanRun run, std::size_t index, std::vector<FileItem> items)
{
    // A stale run's result is dropped, and its chain ends here because the next category is never
    // started.
    if (!isCurrent(run))
        return;
    const ScanCategoryID id = allScanCategoryIDs[index];
    // If the category has no row, only the total and the chain go on.
    const int row = rowOf(id);
    if (row >= 0) {
        ScanCategory& category = m_categories[static_cast<std::size_t>(row)];
        // After clearing, no entry counts as already listed, so adoptScannedItems leaves new items
        // unselected in categories that need confirmation and keeps the scanner's selection
        // elsewhere.
        category.items.clear();
        adoptScannedItems(category, std::move(items));
        category.scanState = ScanState::done();
        publishCategory(row);
    }
    // totalFound is summed again over all categories after each one, so it grows as the scan goes
    // on.
    recomputeTotalFound();
    // The next category starts only after this result is applied, which keeps the scans one at a
    // time and in order.
    scanCategory(run, index + 1);
}

void SystemJunkViewModel::finishScan(const ScanRun& run)
{
    if (!isCurrent(run))
        return;
    setScanningCategory(std::nullopt);
    setIsScanning(false);
    setScanComplete(true);
    // No scan is running from here on; clean() needs isScanning false and scanComplete true, which
    // are both set above, so this order matters for the auto-clean.
    m_scanTask.reset();
    if (m_autoCleanAfterScan) {
        // The flag is cleared first, so each auto-clean request leads to one clean at most.
        m_autoCleanAfterScan = false;
        clean();
    }
}

bool SystemJunkViewModel::isCurrent(const ScanRun& run) const
{
    // A finished or stopped run fails this test because m_scanTask has been reset or replaced,
    // even if its own flag is still unset.
    return run.cancel == m_scanTask && !run.cancel->load();
}

void SystemJunkViewModel::stopScan()
{
    if (m_scanTask) {
        // A single flag reaches both the background task and the main-thread steps, since each of
        // them checks it.
        m_scanTask->store(true);
        m_scanTask.reset();
    }
    // scanComplete and the items found so far are left unchanged.
    setScanningCategory(std::nullopt);
    setIsScanning(false);
}

// ---- Cleaning -------------------------------------------------------------

void SystemJunkViewModel::clean()
{
    // Selections are acted on only once a scan has finished and nothing else is running.
    if (m_isCleaning || m_isScanning || !m_scanComplete)
        return;
    setIsCleaning(true);

    // The selected items are copied, each with its category, so the background task works on its
    // own data while the lists may still change.
    std::vector<FileItem> selected;
    QHash<QUuid, ScanCategoryID> categoryOfItem;
    for (const ScanCategory& category : m_categories) {
        for (const FileItem& item : category.items) {
            if (item.isSelected) {
                selected.push_back(item);
                categoryOfItem.insert(item.id, category.id);
            }
        }
    }

    const QPointer<SystemJunkViewModel> self(this);
    platform::core::Executor* executor = platform::core::service<platform::core::Executor>().get();
    auto remover = std::make_shared<const JunkItemRemover>();
    auto scanner = std::make_shared<const SystemJunkScanner>(m_scanner);
    executor->run(platform::core::Priority::UserInitiated, [self, executor, remover, scanner, categoryOfItem,
                                                            items = std::move(selected)] {
        CleanOutcome outcome{remover->removeAll(items), static_cast<int>(items.size()), {}};
        // A category where something else took an item away has changed
        // since its scan in ways this clean cannot tell: it is scanned again.
        std::set<ScanCategoryID> changed;
        // Each vanished item marks its category, and the set keeps each category only once.
        for (const QUuid& item : outcome.result.vanished)
            changed.insert(categoryOfItem.value(item));
        // A judge is made only when something must be rescanned, and one judge serves every
        // rescan: two changed categories read the mount table once.
        const SystemJunkScanner::Judge judge = changed.empty() ? nullptr : scanner->makeJudge();
        // Walking allScanCategoryIDs keeps the remeasured list in category order.
        for (ScanCategoryID id : allScanCategoryIDs) {
            if (changed.contains(id))
                outcome.remeasured.emplace_back(id, scanner->scan(id, *judge));
        }
        executor->toMain(self, [self, outcome = std::move(outcome)] {
            if (self)
                self->finishClean(outcome);
        });
    });
}

void SystemJunkViewModel::finishClean(const CleanOutcome& outcome)
{
    const JunkItemRemover::Result& result = outcome.result;
    const std::int64_t freedBytes = result.freedBytes;
    const int failureCount = int(result.failures.size());
    // The failures stay available through failures() until clearErrorMessage.
    m_failures = result.failures;
    // The message is the failure count as digits: 3 failures give "3", and none clears the
    // message.
    setErrorMessage(failureCount >= 1 ? std::optional<QString>(QString::number(failureCount)) : std::nullopt);
    setTotalCleaned(freedBytes);
    setIsCleaning(false);
    // The report is replaced on every clean, and the signal fires even when the numbers match the
    // last report.
    m_cleanReport.emplace(freedBytes, failureCount, outcome.attemptedCount);
    emit cleanReportChanged();

    // What went leaves the list; an item that stayed shows what is left of it;
    // a category measured again shows what its scan found.
    for (ScanCategory& category : m_categories) {
        // Removed and vanished ids are dropped from every category's list.
        std::erase_if(category.items, [&](const FileItem& item) {
            return result.removed.contains(item.id) || result.vanished.contains(item.id);
        });
        for (FileItem& item : category.items)
            item.size = result.leftSizes.value(item.id, item.size);
    }
    // A rescanned category's list is replaced entirely by what the rescan found, and entries still
    // there keep their selection.
    for (const auto& [id, items] : outcome.remeasured) {
        const int row = rowOf(id);
        if (row >= 0)
            adoptScannedItems(m_categories[static_cast<std::size_t>(row)], items);
    }
    publishCategories();
    recomputeTotalFound();
    // Categories that need no confirmation are selected again; those that need confirmation keep
    // the user's own choices.
    if (m_totalFound > 0 || failureCount > 0)
        selectAutomatically();
}

void SystemJunkViewModel::adoptScannedItems(ScanCategory& category, std::vector<FileItem> items)
{
    const bool confirm = requiresConfirmation(category.id);
    for (FileItem& item : items) {
        // Entries are matched by file system path, so an entry found again keeps the user's choice
        // across scans; each new item searches the whole old list.
        const auto listed = std::find_if(category.items.begin(), category.items.end(), [&](const FileItem& old) {
            return old.fileSystemPath() == item.fileSystemPath();
        });
        // An item with no match keeps the selection its scan gave it, unless the category needs
        // confirmation.
        if (listed != category.items.end())
            item.isSelected = listed->isSelected;
        else if (confirm)
            item.isSelected = false;
    }
    category.items = std::move(items);
}

// ---- Selection ------------------------------------------------------------

void SystemJunkViewModel::setAllSelected(bool selected)
{
    // Unlike selectAutomatically, this also selects the categories that need confirmation.
    for (ScanCategory& category : m_categories) {
        for (FileItem& item : category.items)
            item.isSelected = selected;
    }
    publishCategories();
}

void SystemJunkViewModel::prepareDeepCleanSelection()
{
    selectAutomatically();
}

void SystemJunkViewModel::selectAutomatically()
{
    for (ScanCategory& category : m_categories) {
        if (requiresConfirmation(category.id))
            continue;
        for (FileItem& item : category.items)
            item.isSelected = true;
    }
    publishCategories();
}

void SystemJunkViewModel::toggleSelectAll(const QString& categoryId, bool selected)
{
    // A raw value that names no category is ignored.
    if (const auto id = scanCategoryIDFromRawValue(categoryId))
        toggleSelectAll(*id, selected);
}

void SystemJunkViewModel::toggleSelectAll(ScanCategoryID id, bool selected)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    m_categories[static_cast<std::size_t>(row)].setSelected(selected);
    publishCategory(row);
}

void SystemJunkViewModel::setItemSelected(ScanCategoryID id, const QUuid& itemId, bool selected)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    auto& items = m_categories[static_cast<std::size_t>(row)].items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const FileItem& item) { return item.id == itemId; });
    // Nothing is published when the item is missing or already in the requested state.
    if (it == items.end() || it->isSelected == selected)
        return;
    it->isSelected = selected;
    publishCategory(row);
}

void SystemJunkViewModel::clearErrorMessage()
{
    m_failures.clear();
    setErrorMessage(std::nullopt);
}

void SystemJunkViewModel::clearCleanReport()
{
    if (!m_cleanReport)
        return;
    m_cleanReport.reset();
    emit cleanReportChanged();
}

int SystemJunkViewModel::rowOf(ScanCategoryID id) const
{
    const auto it = std::find_if(m_categories.begin(), m_categories.end(),
                                 [id](const ScanCategory& category) { return category.id == id; });
    // Returns -1 when the category has no row, and every caller checks for it.
    return it == m_categories.end() ? -1 : static_cast<int>(it - m_categories.begin());
}

// ---- Derived values -------------------------------------------------------

std::int64_t SystemJunkViewModel::selectedSize() const
{
    std::int64_t total = 0;
    for (const ScanCategory& category : m_categories)
        total += category.selectedSize();
    return total;
}

QString SystemJunkViewModel::selectedSizeFormatted() const
{
    return fileStyle(selectedSize());
}

QString SystemJunkViewModel::totalFoundFormatted() const
{
    return fileStyle(m_totalFound);
}

QString SystemJunkViewModel::totalCleanedFormatted() const
{
    return fileStyle(m_totalCleaned);
}

bool SystemJunkViewModel::selectedContainsDerivedData() const
{
    const int row = rowOf(ScanCategoryID::derivedData);
    // Reports true only when the category has a row and one of its items is selected.
    return row >= 0 && m_categories[static_cast<std::size_t>(row)].isSelected();
}

std::vector<ScanCategory> SystemJunkViewModel::selectedCategories() const
{
    std::vector<ScanCategory> selected;
    std::copy_if(m_categories.begin(), m_categories.end(), std::back_inserter(selected),
                 [](const ScanCategory& category) { return category.isSelected(); });
    return selected;
}

QStringList SystemJunkViewModel::selectedCategoryIds() const
{
    QStringList ids;
    for (const ScanCategory& category : m_categories) {
        if (category.isSelected())
            ids.append(rawValue(category.id));
    }
    return ids;
}

int SystemJunkViewModel::remainingJunkCount() const
{
    std::size_t count = 0;
    for (const ScanCategory& category : m_categories)
        count += category.items.size();
    // The items are counted as size_t and then narrowed to int for the property.
    return static_cast<int>(count);
}

QString SystemJunkViewModel::scanningCategoryId() const
{
    return m_scanningCategory ? rawValue(*m_scanningCategory) : QString();
}

QVariant SystemJunkViewModel::errorMessageValue() const
{
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

QVariant SystemJunkViewModel::cleanReportValue() const
{
    return m_cleanReport ? QVariant(m_cleanReport->toVariantMap()) : QVariant();
}

// ---- Publication ----------------------------------------------------------

void SystemJunkViewModel::publishCategory(int row)
{
    m_categoryModel.rowChanged(row);
    // categoriesChanged also refreshes the derived properties, such as selectedSize and
    // selectedCategories.
    emit categoriesChanged();
}

void SystemJunkViewModel::publishCategories()
{
    m_categoryModel.allRowsChanged();
    emit categoriesChanged();
}

void SystemJunkViewModel::recomputeTotalFound()
{
    std::int64_t total = 0;
    for (const ScanCategory& category : m_categories)
        total += category.totalSize();
    setTotalFound(total);
}

void SystemJunkViewModel::setIsScanning(bool value)
{
    // std::exchange returns the old value, so the signal fires only on a real change; the setters
    // below follow the same rule.
    if (std::exchange(m_isScanning, value) != value)
        emit isScanningChanged();
}

void SystemJunkViewModel::setIsCleaning(bool value)
{
    if (std::exchange(m_isCleaning, value) != value)
        emit isCleaningChanged();
}

void SystemJunkViewModel::setTotalFound(std::int64_t value)
{
    if (std::exchange(m_totalFound, value) != value)
        emit totalFoundChanged();
}

void SystemJunkViewModel::setTotalCleaned(std::int64_t value)
{
    if (std::exchange(m_totalCleaned, value) != value)
        emit totalCleanedChanged();
}

void SystemJunkViewModel::setScanComplete(bool value)
{
    if (std::exchange(m_scanComplete, value) != value)
        emit scanCompleteChanged();
}

void SystemJunkViewModel::setScanningCategory(std::optional<ScanCategoryID> value)
{
    if (std::exchange(m_scanningCategory, value) != value)
        emit scanningCategoryChanged();
}

void SystemJunkViewModel::setErrorMessage(std::optional<QString> value)
{
    // The values are compared before the move, so an identical message emits nothing.
    if (m_errorMessage == value)
        return;
    m_errorMessage = std::move(value);
    emit errorMessageChanged();
}

} // namespace velk::cleaning
