/*
 * Turns the running system's facts into the About box's lines. RunningSystemFacts gathers them
 * from QSysInfo and the memory query, and each Line function formats one of them, falling back on
 * the kernel's family name when a fact is missing.
 */
#include "ui/dialogs/AboutLines.h"

#include <QObject>
#include <QSysInfo>
#include <array>
#include <utility>

#include "platform/PhysicalMemory.h"

namespace orlith {
namespace {

// The family a kernel type belongs to, as a user knows it.
QString FamilyOf(const QString& kernelType) {
    static const std::array<std::pair<const char*, const char*>, 4> families = {{
        {"linux", "Linux"},
        {"winnt", "Windows"},
        {"darwin", "macOS"},
        {"freebsd", "FreeBSD"},
    }};
    for (const auto& [type, family] : families)
        if (kernelType == QLatin1String(type)) return QString::fromLatin1(family);
    // A kernel type outside the table is shown as reported, so "netbsd" stays "netbsd".
    return kernelType;
}

}  // namespace

TSystemFacts RunningSystemFacts() {
    return {QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
            PhysicalMemoryKiB()};
}

QString VersionLine(const std::string& version) {
    return QObject::tr("Version: ") + QString::fromStdString(version);
}

QString SystemLine(const TSystemFacts& facts) {
    // An empty product name falls back on the family: kernel type "linux" with version "6.1.0"
    // gives "Linux, kernel 6.1.0".
    QString name = facts.ProductName.isEmpty() ? FamilyOf(facts.KernelType) : facts.ProductName;
    if (facts.KernelVersion.isEmpty()) return name;
    return name + QObject::tr(", kernel ") + facts.KernelVersion;
}

QString MemoryLine(const TSystemFacts& facts) {
    // Unknown memory gives an empty string, not a zero.
    if (!facts.MemoryKiB) return {};
    return QObject::tr("Physical memory available to %1: %2 KB")
        .arg(FamilyOf(facts.KernelType))
        .arg(static_cast<qulonglong>(*facts.MemoryKiB));
}

}  // namespace orlith
