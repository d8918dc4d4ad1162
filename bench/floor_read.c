/* The least any image-size reader must do: list a folder and open, read 64 bytes of
   and close each regular file. The scan benchmark divides by its time. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: floor-read FOLDER\n");
        return 2;
    }
    int dirFd = open(argv[1], O_RDONLY | O_DIRECTORY);
    DIR *dir = dirFd >= 0 ? fdopendir(dirFd) : NULL;
    if (!dir) {
        perror(argv[1]);
        return 2;
    }
    unsigned long files = 0, sum = 0;
    unsigned char buffer[64];
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        if (entry->d_type != DT_REG)
            continue;
        int fd = openat(dirFd, entry->d_name, O_RDONLY);
        if (fd < 0)
            continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            sum += buffer[0];
        close(fd);
        ++files;
    }
    closedir(dir);
    printf("%lu files %lu\n", files, sum);
    return 0;
}
