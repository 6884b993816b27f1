#include "platform/engine/PreferenceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"

namespace Engine {

namespace {

// File shape: {"version":1,"values":{"key":{"int":5},"other":{"float":0.5},"name":{"string":"x"}}}
constexpr int FormatVersion = 1;

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

PreferenceFile::PreferenceFile(std::filesystem::path file) : file_(std::move(file)) {}

void PreferenceFile::Load() {
    values_.clear();
    dirty_ = false;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // no file yet: defaults
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();

    std::map<std::string, Value, std::less<>> loaded;
    std::string problem;
    try {
        const nlohmann::json doc = nlohmann::json::parse(buffer.str());
        if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
            problem = "it has no \"values\" object";
        } else {
            for (const auto& [key, entry] : doc["values"].items()) {
                if (!entry.is_object() || entry.size() != 1) {
                    problem = "the entry \"" + key + "\" is not a typed value";
                    break;
                }
                const auto only = entry.begin();
                const std::string& type = only.key();
                const nlohmann::json& v = only.value();
                if (type == "int" && v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
                    v.get<long long>() <= INT32_MAX) {
                    loaded.emplace(key, v.get<int>());
                } else if (type == "float" && v.is_number() &&
                           std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()) {
                    loaded.emplace(key, v.get<float>());
                } else if (type == "string" && v.is_string()) {
                    loaded.emplace(key, v.get<std::string>());
                } else {
                    problem = "the entry \"" + key + "\" has a value of the wrong type";
                    break;
                }
            }
        }
    } catch (const nlohmann::json::exception&) {
        problem = "it is not valid JSON";
    }

    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }

    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(aside)) break;
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    Log::Warning("Preference file " + file_.filename().string() + " could not be read (" + problem +
                 "); it was kept aside as " + aside.filename().string() + " and defaults are used");
}

bool PreferenceFile::Write() {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            values[key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            // JSON has no infinity or NaN (they would print as null and damage the whole file on the
            // next load), so such an entry is left out and the others are kept.
            if (!std::isfinite(*f)) {
                Log::Warning("Preference \"" + key + "\" holds a float that JSON cannot store; it is not written");
                continue;
            }
            values[key] = {{"float", *f}};
        } else {
            values[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    // Text that is not UTF-8 is written with replacement characters rather than failing the whole write.
    const std::string text = nlohmann::json{{"version", FormatVersion}, {"values", values}}.dump(
                                 2, ' ', false, nlohmann::json::error_handler_t::replace) +
                             "\n";

    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Preference file could not be written: " + std::string(std::strerror(errno)));
        return false;
    }
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file_.c_str()) != 0) {
        Log::Error("Preference file could not be written: " + std::string(std::strerror(errno)));
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(file_.parent_path());
    dirty_ = false;
    return true;
}

const PreferenceFile::Value* PreferenceFile::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferenceFile::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void PreferenceFile::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceFile::Clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace Engine
