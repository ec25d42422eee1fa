/*
 * Builds the two kinds of LineSink: one writes each line as UTF-8 to standard output, and one logs
 * it under a logging category after passing it through fmt::shownName.
 */
#include "platform/core/LineSink.h"

#include "common/format/Formatting.h"
#include <QLoggingCategory>
#include <cstdio>

namespace velk::platform::core {

LineSink standardOutputSink()
{
    return [](const QString& line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        // Each line is flushed at once, so it appears even when stdout is buffered.
        std::fflush(stdout);
    };
}

LineSink loggingSink(const QLoggingCategory& category)
{
    // Only the category's address is captured, so the category must outlive the sink.
    return [category = &category](const QString& line) { qCInfo(*category).noquote() << fmt::shownName(line); };
}

} // namespace velk::platform::core
