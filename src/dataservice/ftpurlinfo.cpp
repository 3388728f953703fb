/*
 * Equality for FTP listing entries, comparing every stored field one by one.
 */
#include "ftpurlinfo.h"

bool FtpUrlInfo::operator==(const FtpUrlInfo& other) const
{
    // Validity counts too, so a default entry differs from one whose setter stored the same
    // default values.
    return m_valid == other.m_valid && m_name == other.m_name && m_size == other.m_size
        && m_dir == other.m_dir && m_file == other.m_file && m_symLink == other.m_symLink
        && m_lastModified == other.m_lastModified && m_owner == other.m_owner
        && m_group == other.m_group && m_permissions == other.m_permissions;
}
