/* A read-only passthrough of one folder that waits a while in every open, as a network
   or USB volume does for its round trip. The slow-volume benchmark mounts it over the
   image folder and times quillet-scan and the floor program on it.
     slow-fuse SOURCE MOUNTPOINT [-o open_delay_us=N] [FUSE options]
   The page cache is kept (kernel_cache), so only the opens wait. */
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static struct {
    const char *source;
    unsigned open_delay_us;
} options = {NULL, 2000};

static int source_fd = -1;

#define OPTION(t, p) {t, offsetof(__typeof__(options), p), 1}
static const struct fuse_opt option_spec[] = {OPTION("open_delay_us=%u", open_delay_us), FUSE_OPT_END};

/* "/a/b" as a path relative to the source folder. */
static const char *relative(const char *path)
{
    while (*path == '/')
        ++path;
    return *path ? path : ".";
}

static void *slow_init(struct fuse_conn_info *conn, struct fuse_config *cfg)
{
    (void)conn;
    cfg->kernel_cache = 1;
    cfg->entry_timeout = cfg->attr_timeout = 3600;
    return NULL;
}

static int slow_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
    (void)fi;
    return fstatat(source_fd, relative(path), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int slow_readlink(const char *path, char *buffer, size_t size)
{
    ssize_t n = readlinkat(source_fd, relative(path), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = '\0';
    return 0;
}

static int slow_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset,
                        struct fuse_file_info *fi, enum fuse_readdir_flags flags)
{
    (void)offset, (void)fi, (void)flags;
    int fd = openat(source_fd, relative(path), O_RDONLY | O_DIRECTORY);
    DIR *dir = fd >= 0 ? fdopendir(fd) : NULL;
    if (!dir) {
        if (fd >= 0)
            close(fd);
        return -errno;
    }
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = entry->d_ino;
        st.st_mode = (mode_t)DTTOIF(entry->d_type);
        if (fill(buffer, entry->d_name, &st, 0, 0))
            break;
    }
    closedir(dir);
    return 0;
}

static int slow_open(const char *path, struct fuse_file_info *fi)
{
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    struct timespec wait = {options.open_delay_us / 1000000, (long)(options.open_delay_us % 1000000) * 1000};
    nanosleep(&wait, NULL);
    int fd = openat(source_fd, relative(path), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    fi->keep_cache = 1;
    return 0;
}

static int slow_read(const char *path, char *buffer, size_t size, off_t offset, struct fuse_file_info *fi)
{
    (void)path;
    ssize_t n = pread((int)fi->fh, buffer, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int slow_release(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    close((int)fi->fh);
    return 0;
}

static const struct fuse_operations operations = {
    .getattr = slow_getattr,
    .readlink = slow_readlink,
    .open = slow_open,
    .read = slow_read,
    .release = slow_release,
    .readdir = slow_readdir,
    .init = slow_init,
};

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: slow-fuse SOURCE MOUNTPOINT [-o open_delay_us=N] [FUSE options]\n");
        return 2;
    }
    static char source[PATH_MAX];
    if (!realpath(argv[1], source)) {
        perror(argv[1]);
        return 2;
    }
    options.source = source;
    source_fd = open(source, O_RDONLY | O_DIRECTORY);
    if (source_fd < 0) {
        perror(source);
        return 2;
    }
    /* FUSE sees the arguments without SOURCE. */
    argv[1] = argv[0];
    struct fuse_args args = FUSE_ARGS_INIT(argc - 1, argv + 1);
    if (fuse_opt_parse(&args, &options, option_spec, NULL) == -1)
        return 2;
    int status = fuse_main(args.argc, args.argv, &operations, NULL);
    fuse_opt_free_args(&args);
    return status;
}
