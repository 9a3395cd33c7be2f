/* A program that loads libcups and does nothing else: the start-up that
 * cupstestppd pays before it checks a PPD. */
#include <cups/cups.h>

int main(void) { return cupsLastError() != IPP_STATUS_OK; }
