/*
 * Converts the raw readings kept by DeviceInfo into volts, percent, degrees Celsius, dBm and a
 * version text, and back. It also compares two DeviceLocation records field by field.
 */
#include "deviceinfo.h"

#include <array>

namespace {

// dBm of radio power indexes 0..7.
constexpr std::array<int, 8> kRadioPowerDbm = {1, 2, 5, 8, 11, 14, 17, 20};

} // namespace

bool DeviceLocation::operator==(const DeviceLocation &other) const
{
    return organization == other.organization && country == other.country
        && region == other.region && city == other.city && object == other.object
        && subobject == other.subobject && device == other.device;
}

// Each code step is 0.05 V above 1.7 V: code 19 gives 2.65 V and code 31 gives 3.25 V.
double DeviceInfo::batteryVoltage() const
{
    return 0.05 * m_batteryCode + 1.675 + 0.025;
}

double DeviceInfo::batteryPercent() const
{
    const double volts = batteryVoltage();
    // The span from 2.65 V to 3.25 V maps linearly onto 0 to 100 per cent, and anything lower
    // reads as 0.
    if (volts < 2.65)
        return 0.0;
    return (volts - 2.65) / 0.6 * 100.0;
}

void DeviceInfo::setBatteryPercent(double percent)
{
    // This inverts batteryPercent at 0.12 codes per per cent: 50 gives code 25, which reads back
    // as 2.95 V and 50 per cent. A fraction is truncated.
    m_batteryCode = static_cast<int>(6.0 * percent / 50.0 + 19.0);
}

double DeviceInfo::temperature() const
{
    // Half a degree per raw step, with raw 0 at 64 °C: raw -80 gives 24 °C.
    return 0.5 * m_temperatureRaw + 64.0;
}

void DeviceInfo::setTemperature(double celsius)
{
    // The cast truncates toward zero: 20.3 °C gives -87.4, which is stored as -87 and reads back
    // as 20.5 °C.
    m_temperatureRaw = static_cast<int>(2.0 * (celsius - 64.0));
}

int DeviceInfo::radioPower() const
{
    if (m_radioPowerIndex < 0 || m_radioPowerIndex >= int(kRadioPowerDbm.size()))
        return -1;
    return kRadioPowerDbm[size_t(m_radioPowerIndex)];
}

void DeviceInfo::setRadioPower(int dbm)
{
    // The index is reset first, so a dBm that is not in the table leaves the radio power reading
    // as none.
    m_radioPowerIndex = -1;
    for (size_t i = 0; i < kRadioPowerDbm.size(); ++i) {
        if (kRadioPowerDbm[i] == dbm) {
            m_radioPowerIndex = int(i);
            break;
        }
    }
}

QString DeviceInfo::softwareVersionText() const
{
    if (m_softwareVersion == 0)
        return QString();
    // The firmware byte 0x23 gives "2.3".
    return QStringLiteral("%1.%2").arg(m_softwareVersion >> 4).arg(m_softwareVersion & 0x0F);
}

bool DeviceInfo::hasNineCharAddress() const
{
    return m_address.size() == 9;
}
