#pragma once

#include <string>
#include <vector>

namespace AdNetwork {

/// One built request for an advert.
class AdRequest {
public:
    class Builder {
    public:
        /// Marks `deviceId` as a test device for this request.
        Builder& AddTestDevice(std::string deviceId) {
            testDevices_.push_back(std::move(deviceId));
            return *this;
        }
        AdRequest Build() const {
            AdRequest request;
            request.TestDevices = testDevices_;
            return request;
        }

    private:
        std::vector<std::string> testDevices_;
    };

    /// Device ids that receive test adverts; callers may append to a built request.
    std::vector<std::string> TestDevices;
};

}  // namespace AdNetwork
