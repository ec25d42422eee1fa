// Times the mount table's reader on a table as large as a container host's.
//   velk-mounts [MOUNTS [RUNS]]
//   velk-mounts --file PATH [RUNS]
// Makes a mount table of MOUNTS mounts (20000 by default): the root, then
// container layers, network namespaces and volume binds, each on a mount
// point of its own, a few stacked. Or reads the table at PATH. Prints the
// best of RUNS (5 by default) for parsing it and for finding the mounts that
// repeat another, then, last, "mounts=N parse_seconds=S".

#include "platform/locations/MountTable.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

QByteArray containerHostTable(int count)
{
    QByteArray table = "26 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n";
    for (int i = 1; i < count; ++i) {
        const QByteArray id = QByteArray::number(100 + i);
        const QByteArray n = QByteArray::number(i);
        switch (i % 4) {
        case 0:
            table += id + " 26 0:" + QByteArray::number(1000 + i) + " / /var/lib/containers/storage/overlay/" + n
                + "abcdef0123456789/merged rw shared:2 - overlay overlay rw\n";
            break;
        case 1:
            table += id + " 26 0:4 net:[" + n + "] /run/netns/cni-" + n + "-4f6e rw shared:3 - nsfs nsfs rw\n";
            break;
        case 2:
            table += id + " 26 254:0 /srv/volumes/" + n + " /var/lib/kubelet/pods/" + n
                + "/volumes/data rw - ext4 /dev/vda1 rw\n";
            break;
        default:
            // A tmpfs stacked over the volume just before it.
            table += id + " " + QByteArray::number(99 + i) + " 0:" + QByteArray::number(1000 + i)
                + " / /var/lib/kubelet/pods/" + QByteArray::number(i - 1) + "/volumes/data rw - tmpfs tmpfs rw\n";
            break;
        }
    }
    return table;
}

double bestSeconds(int runs, const std::function<void()>& body)
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace velk::platform::locations;
    QByteArray table;
    int runs = 5;
    if (argc >= 3 && std::strcmp(argv[1], "--file") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        table = file.readAll();
        runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : runs;
    } else {
        table = containerHostTable(argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000);
        runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : runs;
    }
    const std::string_view text(table.constData(), static_cast<std::size_t>(table.size()));

    std::vector<Mount> mounts;
    const double parse = bestSeconds(runs, [&] { mounts = parseMountInfo(text); });
    std::size_t repeats = 0;
    const double repeated = bestSeconds(runs, [&] {
        const std::vector<bool> flags = repeatedMounts(mounts);
        repeats = static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
    });
    std::printf("repeated: mounts=%zu repeats=%zu seconds=%.6f\n", mounts.size(), repeats, repeated);
    std::printf("mounts=%zu parse_seconds=%.6f\n", mounts.size(), parse);
    return 0;
}
