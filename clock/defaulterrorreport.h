// The last stop for an error that escapes an event handler: it is shown in an
// error box captioned with the application title, and the code that raised
// the event carries on as if the handler had returned, once the box is closed.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "conversionerror.h"

namespace quindelo {

class BoxContinuations;

class DefaultErrorReport {
public:
    DefaultErrorReport(BoxContinuations& boxes, std::string applicationTitle);

    // Runs handler; whatever it throws is reported and goes no further.
    template <typename Handler>
    void guard(Handler&& handler) noexcept {
        try {
            handler();
        } catch (const ConversionError& error) {
            report(error.message());
        } catch (const std::exception& error) {
            report(error.what());
        } catch (...) {
            report("Unbekannter Fehler");
        }
    }

    // The text shown for an error message: the message, with "." appended
    // when its last byte sorts after ".".
    static std::string reportText(std::string_view message);

private:
    void report(std::string_view message) noexcept;

    BoxContinuations& boxes_;
    std::string title_;
};

}  // namespace quindelo
