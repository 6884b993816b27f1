#pragma once

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

/// Sets or clears environment variables for one test and puts back what they were when it goes, so a
/// test that changes them leaves none of it to the tests after it in the same process.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);

private:
    void Remember(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace TestSupport
