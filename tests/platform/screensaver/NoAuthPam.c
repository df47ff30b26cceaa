/* A library with PAM's start and end but no way to authenticate. */
#include <security/pam_appl.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT int pam_start(const char* s, const char* u, const struct pam_conv* c, pam_handle_t** h) {
    (void)s, (void)u, (void)c;
    *h = 0;
    return PAM_SYSTEM_ERR;
}
EXPORT int pam_end(pam_handle_t* h, int status) {
    (void)h, (void)status;
    return PAM_SUCCESS;
}
