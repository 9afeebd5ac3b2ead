/*
 * Hands argc and argv to kelvoAusfuehren and returns its exit code.
 */
#include "app/forms/anwendung.h"

int main(int argc, char** argv)
{
    return kelvo::kelvoAusfuehren(argc, argv);
}
