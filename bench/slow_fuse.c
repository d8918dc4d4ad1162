/* A read-only passthrough of one folder that waits as a slow volume does. The benchmarks
   mount it over the image folder and time quillet-scan and the floor program on it.
     slow-fuse SOURCE MOUNTPOINT [-o open_delay_us=N] [-o read_delay_us=N]
               [-o seek_us_per_file=N] [-o max_threads=128] [FUSE options]
   open_delay_us: every open waits that long, as a network share waits for its round trip.
   read_delay_us: so does every read that reaches the volume; the page cache is then
     dropped at each open, so that every read of a header costs a request.
   seek_us_per_file: a rotating disk. The files lie one after the other in the order the
     folder lists them; opens are served one at a time, and each waits that long per file
     between the one before and the one asked for (at most 10 ms, a full stroke), so that
     a reader taking the files in order waits least.
   Without read_delay_us the page cache is kept (kernel_cache), so only the opens wait.
   max_threads is libfuse's: how many requests are served at once (10 by default; a
   network share serves many more). */
#define _GNU_SOURCE
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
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
    unsigned read_delay_us;
    unsigned seek_us_per_file;
} options = {NULL, 2000, 0, 0};

static int source_fd = -1;

#define OPTION(t, p) {t, offsetof(__typeof__(options), p), 1}
static const struct fuse_opt option_spec[] = {OPTION("open_delay_us=%u", open_delay_us),
                                             OPTION("read_delay_us=%u", read_delay_us),
                                             OPTION("seek_us_per_file=%u", seek_us_per_file), FUSE_OPT_END};

static void wait_us(unsigned long us)
{
    struct timespec wait = {(time_t)(us / 1000000), (long)(us % 1000000) * 1000};
    while (nanosleep(&wait, &wait) != 0)
        ;
}

/* The simulated disk: each file's place (its number in listing order), by path hash. */
#define PLACES (1u << 20)
static struct place {
    unsigned long hash;
    long number;
} *places;
static long place_count;
static long head;
static pthread_mutex_t head_lock = PTHREAD_MUTEX_INITIALIZER;
static size_t source_length;

static unsigned long path_hash(const char *path)
{
    unsigned long h = 1469598103934665603ul;
    for (; *path; ++path)
        h = (h ^ (unsigned char)*path) * 1099511628211ul;
    return h ? h : 1;
}

static int add_place(const char *path, const struct stat *st, int type, struct FTW *ftw)
{
    (void)st, (void)ftw;
    if (type != FTW_F)
        return 0;
    unsigned long h = path_hash(path + source_length); /* "/name", as FUSE names it */
    unsigned long i = h & (PLACES - 1);
    while (places[i].hash)
        i = (i + 1) & (PLACES - 1);
    places[i].hash = h;
    places[i].number = place_count++;
    return place_count >= (long)(PLACES / 2);
}

static void seek_to(const char *path)
{
    unsigned long h = path_hash(path), i = h & (PLACES - 1);
    while (places[i].hash && places[i].hash != h)
        i = (i + 1) & (PLACES - 1);
    long target = places[i].hash ? places[i].number : 0;
    pthread_mutex_lock(&head_lock);
    unsigned long distance = (unsigned long)labs(target - head);
    unsigned long us = distance * options.seek_us_per_file;
    wait_us(us < 10000 ? us : 10000);
    head = target;
    pthread_mutex_unlock(&head_lock);
}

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
    cfg->kernel_cache = options.read_delay_us == 0;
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
    wait_us(options.open_delay_us);
    if (options.seek_us_per_file)
        seek_to(path);
    int fd = openat(source_fd, relative(path), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    fi->keep_cache = options.read_delay_us == 0;
    return 0;
}

static int slow_read(const char *path, char *buffer, size_t size, off_t offset, struct fuse_file_info *fi)
{
    (void)path;
    wait_us(options.read_delay_us);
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
    places = calloc(PLACES, sizeof *places);
    source_length = strlen(source);
    if (!places || nftw(source, add_place, 16, FTW_PHYS) < 0) {
        perror(source);
        return 2;
    }
    argv[1] = argv[0];
    struct fuse_args args = FUSE_ARGS_INIT(argc - 1, argv + 1);
    if (fuse_opt_parse(&args, &options, option_spec, NULL) == -1)
        return 2;
    int status = fuse_main(args.argc, args.argv, &operations, NULL);
    fuse_opt_free_args(&args);
    return status;
}
