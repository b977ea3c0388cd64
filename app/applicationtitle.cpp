#include "applicationtitle.h"

namespace quindelo {

std::string applicationTitle(std::string_view programPath) {
    const std::size_t separator = programPath.find_last_of("/\\");
    std::string_view name =
        separator == std::string_view::npos ? programPath : programPath.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

}  // namespace quindelo
