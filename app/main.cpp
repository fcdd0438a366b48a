#include "VXApplication.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    VXApplication app(argc, argv);
    return Startup::run(app);
}
