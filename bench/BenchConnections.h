#pragma once

// A settings store of 10 000 connections, filled once for every benchmark of a program.
#include <stdexcept>
#include <string>

#include "BenchEnvironment.h"
#include "core/ConnectionTable.h"
#include "store/ConnectionRecord.h"
#include "store/RegistryKeys.h"

namespace orlith::bench {

inline constexpr std::int32_t kConnections = 10'000;

// Every field filled, so each record costs what a real one does.
inline TDb BenchConnection(std::int32_t i) {
    TDb db;
    db.ConnectionName = "Connection " + std::to_string(i);
    db.FTPHost = "ftp" + std::to_string(i % 97) + ".example.org:2121";
    db.FTPUsername = "user" + std::to_string(i);
    db.FTPPassword = "password-" + std::to_string(i);
    db.RemoteDirectory = "/pub/incoming/" + std::to_string(i);
    db.ScanRecursive = db.InitialAdd = db.AlertOnAdded = db.AlertOnDeleted = true;
    db.NotifySound = "/usr/share/sounds/freedesktop/stereo/bell.oga";
    db.FileFilter = ".txt\r\n.zip\r\n.tar.gz";
    db.DirectoryFilter = "/pub/old\r\n/tmp";
    db.AddedFilesCount = i;
    db.LastResetTimeStamp = 45'000.5;
    db.LastCheckTimeStamp = 45'001.25;
    db.ErrorText = kNotCheckedText;
    db.MonitoredConnection = i % 2 == 0;
    return db;
}

// Written straight into the store in one transaction.
inline bool WriteConnections(TBenchEngine& store, std::int32_t count) {
    TConnectionTable table;
    const TIDDraw draw = ClockSeededIDDraw();
    TRegistry::TTransaction transaction(*store.Registry);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string id = table.NewConnectionID(draw);
        if (auto key = store.Registry->OpenKey(ConnectionKeyPath(id), true))
            WriteConnectionRecord(*key, BenchConnection(i), store.Key);
    }
    if (auto key = store.Registry->OpenKey(kConnectionsKey, true))
        key->WriteString(kConnectionIDsValue, table.ConnectionIDs);
    return transaction.Commit();
}

// The store of kConnections, written once for all benchmarks of a program.
inline void PopulateStore() {
    static const TBenchHome home;
    static const bool populated = [] {
        TBenchEngine store;
        return WriteConnections(store, kConnections);
    }();
    if (!populated) throw std::runtime_error("populating the store failed");
}

}  // namespace orlith::bench
