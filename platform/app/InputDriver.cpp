/*
 * Passes the driver's presses for the coming frame to the input feed, in the order given, as
 * button 0.
 */
#include "platform/app/InputDriver.h"

#include "platform/input/internal/InputFeed.h"

void DriveInput(InputDriver& driver, double realSeconds) {
    // Reused between calls to save allocations, hence the clear.
    static thread_local std::vector<InputDriver::Press> presses;
    presses.clear();
    driver.Decide(realSeconds, presses);
    for (const InputDriver::Press& p : presses) {
        if (p.down)
            InputFeed::PointerDown(0, p.position.x, p.position.y);
        else
            InputFeed::PointerUp(0, p.position.x, p.position.y);
    }
}
