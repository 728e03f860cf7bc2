// Prints, as the tool prints a failure, the system's words for each error
// code it is given: shows under Wine that Windows' own sentences, in the
// user's language, reach the console as the letters they are.

#include <cstdlib>
#include <string>

#include "console.h"
#include "platform.h"

int main(int argc, char** argv)
{
    console_begin();
    for (int i = 1; i < argc; ++i) {
        console_error("\n" + system_reason(std::atoi(argv[i])) + "\n");
    }
    return 0;
}
