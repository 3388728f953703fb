#pragma once

#include <QString>

// What differs between platforms for the single-instance check.
namespace SingleApplicationPlatform {

// A text that identifies the logged-in user, so that each user runs an instance of their own.
QString userKey();

// The program identity in its platform form (file paths compare without case on Windows).
QString normalizedId(const QString &appId);

} // namespace SingleApplicationPlatform
