#include "date_formats.h"

#include <cctype>

namespace platform {

bool isBuiltinDateFormat(int i)
{
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 are the East Asian date formats.
    return (i >= 14 && i <= 22) || (i >= 27 && i <= 36) || (i >= 45 && i <= 47) || (i >= 50 && i <= 58);
}

bool isDateFormatCode(std::string_view code)
{
    bool inQuote = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (inQuote) {
            inQuote = ch != '"';
            continue;
        }
        switch (ch) {
        case '"': inQuote = true; break;
        case '\\':
        case '_':
        case '*': ++i; break; // the next character is literal or padding
        case ';': return false; // only the first section decides
        case '[': {
            // [h], [mm], [ss] are elapsed times; colours and conditions are not.
            const size_t end = code.find(']', i);
            if (end == std::string_view::npos)
                return false;
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = end;
            break;
        }
        default:
            switch (std::tolower(static_cast<unsigned char>(ch))) {
            case 'd':
            case 'y':
            case 'm':
            case 'h':
            case 's':
                return true;
            default: break;
            }
        }
    }
    return false;
}

} // namespace platform
