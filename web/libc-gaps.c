// What the browser build's C library declares but does not implement.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>

// A write-back hint the file layer may give; refusing it only means the final flush does more.
int sync_file_range(int fd, off_t offset, off_t length, unsigned int flags) {
    (void)fd;
    (void)offset;
    (void)length;
    (void)flags;
    errno = ENOSYS;
    return -1;
}
