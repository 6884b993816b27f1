#include "framework/helper/Vector3Helper.h"

namespace Keld::Helper {

float Vector3Helper::InverseLerp(const Engine::Vector3& a, const Engine::Vector3& b,
                                 const Engine::Vector3& value) {
    const Engine::Vector3 d = b - a;
    const Engine::Vector3 v = value - a;
    // The sums are grouped as written so the result is the same bit for bit on every compiler setting.
    const float numerator = (d.x * v.x + d.y * v.y) + d.z * v.z;
    const float denominator = (d.x * d.x + d.y * d.y) + d.z * d.z;
    return numerator / denominator;
}

}  // namespace Keld::Helper
