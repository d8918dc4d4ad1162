/* The least any image-size reader must do: list a folder and open, read 64 bytes of
   and close each regular file. The scan benchmarks divide by its time.
     floor-read [-t THREADS] FOLDER
   With THREADS above 1 the folder is listed first, then that many threads open and read
   the files, each taking the next one not yet taken: the best a pool can do. */
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int dir_fd = -1;
static char **names;
static size_t name_count;
static atomic_size_t next_name;
static atomic_ulong sum;

static unsigned long read_one(const char *name)
{
    unsigned char buffer[64];
    int fd = openat(dir_fd, name, O_RDONLY);
    if (fd < 0)
        return 0;
    ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? buffer[0] : 0;
}

static void *reader(void *unused)
{
    (void)unused;
    unsigned long local = 0;
    for (;;) {
        size_t i = atomic_fetch_add(&next_name, 1);
        if (i >= name_count)
            break;
        local += read_one(names[i]);
    }
    atomic_fetch_add(&sum, local);
    return NULL;
}

int main(int argc, char **argv)
{
    long threads = 1;
    if (argc == 4 && strcmp(argv[1], "-t") == 0) {
        threads = strtol(argv[2], NULL, 10);
        argv += 2;
        argc -= 2;
    }
    if (argc != 2 || threads < 1 || threads > 1024) {
        fprintf(stderr, "usage: floor-read [-t THREADS] FOLDER\n");
        return 2;
    }
    dir_fd = open(argv[1], O_RDONLY | O_DIRECTORY);
    DIR *dir = dir_fd >= 0 ? fdopendir(dir_fd) : NULL;
    if (!dir) {
        perror(argv[1]);
        return 2;
    }
    unsigned long files = 0;
    struct dirent *entry;
    if (threads == 1) {
        while ((entry = readdir(dir)) != NULL) {
            if (entry->d_type != DT_REG)
                continue;
            sum += read_one(entry->d_name);
            ++files;
        }
    } else {
        size_t capacity = 0;
        while ((entry = readdir(dir)) != NULL) {
            if (entry->d_type != DT_REG)
                continue;
            if (name_count == capacity) {
                capacity = capacity ? 2 * capacity : 1024;
                names = realloc(names, capacity * sizeof *names);
                if (!names)
                    return 2;
            }
            names[name_count++] = strdup(entry->d_name);
        }
        pthread_t *ids = calloc((size_t)threads, sizeof *ids);
        for (long t = 0; t < threads; ++t)
            pthread_create(&ids[t], NULL, reader, NULL);
        for (long t = 0; t < threads; ++t)
            pthread_join(ids[t], NULL);
        files = name_count;
    }
    closedir(dir);
    printf("%lu files %lu\n", files, (unsigned long)sum);
    return 0;
}
