#pragma once

#include <map>
#include <memory>
#include <string>

/// A remote user's saved entries, by key. Holds the map it was given, shared rather than copied, so a
/// change made through the caller's handle shows here too.
class RemoteUserSerializedData {
public:
    using Entries = std::map<std::string, std::string>;

    explicit RemoteUserSerializedData(std::shared_ptr<Entries> dataEntries)
        : DataEntries(std::move(dataEntries)) {}

    /// The saved entries.
    const std::shared_ptr<Entries> DataEntries;
};
