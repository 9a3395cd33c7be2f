/* A program that loads libcups and does nothing else: the start-up that
 * cupstestppd pays before it checks a PPD. */
#include <cups/ppd.h>

int main(void) { return ppdErrorString(PPD_OK) == NULL; }
