#pragma once

namespace Clock {

/// Whether a date-time is in local time, universal time, or neither said.
enum class DateTimeKind { Unspecified, Utc, Local };

}  // namespace Clock
