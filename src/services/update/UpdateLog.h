#pragma once

#include <QLoggingCategory>

namespace velk::UpdateCheck {

// The update service's messages ("velk.services.update"): why an install
// failed, with the paths and reasons its error keeps from the user's view.
Q_DECLARE_LOGGING_CATEGORY(updateLog)

} // namespace velk::UpdateCheck
