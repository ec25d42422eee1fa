/*
 * Applies the Privacy screen's rules for row selection and failure reporting over a
 * PrivacyViewModel. The m_awaitingRescan flag covers the gap between the end of a clean and the
 * end of the scan that follows it. update() recomputes the reported failure count from that flag
 * and the view model's busy flags, and emits only when the count changes.
 */
#include "ui/screens/privacy/PrivacyScreen.h"

#include <algorithm>

namespace velk::screens {

PrivacyScreen::PrivacyScreen(QObject* parent)
    : QObject(parent)
{
}

void PrivacyScreen::setViewModel(cleaning::PrivacyViewModel* viewModel)
{
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    // A view model set in the middle of a clean counts as already waiting for its rescan, so its
    // failures stay hidden until that scan ends.
    m_awaitingRescan = viewModel && viewModel->isCleaning();
    if (viewModel) {
        connect(viewModel, &cleaning::PrivacyViewModel::summaryChanged, this, &PrivacyScreen::sizesChanged);
        connect(viewModel, &cleaning::PrivacyViewModel::failureCountChanged, this, &PrivacyScreen::update);
        connect(viewModel, &cleaning::PrivacyViewModel::isCleaningChanged, this, &PrivacyScreen::cleaningChanged);
        connect(viewModel, &cleaning::PrivacyViewModel::isScanningChanged, this, &PrivacyScreen::scanningChanged);
    }
    emit viewModelChanged();
    emit sizesChanged();
    update();
}

// A clean ends by starting a scan; until that scan has ended as well, the
// moment between the two is not idle.
void PrivacyScreen::cleaningChanged()
{
    if (m_viewModel && !m_viewModel->isCleaning())
        m_awaitingRescan = true;
    update();
}

void PrivacyScreen::scanningChanged()
{
    if (m_viewModel && !m_viewModel->isScanning())
        m_awaitingRescan = false;
    update();
}

void PrivacyScreen::update()
{
    const cleaning::PrivacyViewModel* vm = m_viewModel;
    // Failures are reported only when nothing is scanning, cleaning or awaiting a rescan;
    // otherwise the count drops to 0, which hides the alert. A negative count is clamped to 0.
    const bool idle = vm && !vm->isScanning() && !vm->isCleaning() && !m_awaitingRescan;
    const int reported = idle ? std::max(0, vm->failureCount()) : 0;
    // Only the count is compared, so the failure texts are rebuilt only when the count changes.
    if (reported == m_reported)
        return;
    m_reported = reported;
    m_failureText = reported > 0 ? models::removalwords::failureLines(vm->failures()) : models::WordPair{};
    emit reportedFailuresChanged();
}

void PrivacyScreen::toggle(int row)
{
    cleaning::PrivacyViewModel* vm = m_viewModel;
    // Taps are ignored while scanning or cleaning and for rows out of range. A row without
    // cleanable files never flips.
    if (!vm || vm->isScanning() || vm->isCleaning() || row < 0 || row >= vm->items().size())
        return;
    const cleaning::PrivacyItem& item = vm->items().at(row);
    if (item.hasCleanableFiles())
        vm->setSelected(row, !item.isSelected);
}

void PrivacyScreen::selectNone()
{
    if (!m_viewModel)
        return;
    // Calls setSelected(false) on every row, including rows that are already unselected.
    for (int row = 0; row < m_viewModel->items().size(); ++row)
        m_viewModel->setSelected(row, false);
}

void PrivacyScreen::clearFailures()
{
    if (m_viewModel)
        m_viewModel->clearFailures();
}

} // namespace velk::screens
