/*
 * Defines the update service's logging category for its messages.
 */
#include "services/update/UpdateLog.h"

namespace velk::UpdateCheck {

Q_LOGGING_CATEGORY(updateLog, "velk.services.update")

} // namespace velk::UpdateCheck
