// Stands in for lanxu_workbook_dump in the tests of the reader's side of the child
// process: what it does is written in the file (its second argument), after the 8
// bytes of the OLE2 signature.
//   abort | hang | close-and-hang | flood | exit<digit> followed by bytes to write to stdout
//   | hog followed by bytes: first takes 2 GiB of memory, then writes the bytes
//   | out-of-memory: ends as a decoder that ran out of memory does (kChildOutOfMemoryExit)
//   | slow followed by bytes: tells 10, 50 and 90 percent on stderr a third of a second
//     apart (with a line that is no percentage between), then writes the bytes
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string order = file.size() > 8 ? file.substr(8) : std::string();
    if (order == "abort")
        std::abort();
    if (order == "out-of-memory")
        return 86;
    if (order == "hang" || order == "close-and-hang") {
        if (order != "hang")
            std::fclose(stdout);
        std::this_thread::sleep_for(std::chrono::minutes(5));
    }
    if (order == "flood") {
        const std::string block(1 << 16, 'x');
        while (std::fwrite(block.data(), 1, block.size(), stdout) == block.size()) {
        }
        return 0;
    }
    if (order.rfind("hog", 0) == 0) {
        // Asked for, not touched: quick, and refused only under a cap on memory.
        void *memory = std::malloc(size_t(2) << 30);
        if (!memory)
            std::abort();
        std::fwrite(order.data() + 3, 1, order.size() - 3, stdout);
        std::free(memory);
        return 0;
    }
    if (order.rfind("slow", 0) == 0) {
        for (const char *line : {"10\n", "warning: 7 rows\n", "50\n", "90\n"}) {
            std::fputs(line, stderr);
            std::fflush(stderr);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        std::fwrite(order.data() + 4, 1, order.size() - 4, stdout);
        return 0;
    }
    if (order.rfind("exit", 0) == 0 && order.size() >= 5) {
        std::fwrite(order.data() + 5, 1, order.size() - 5, stdout);
        return order[4] - '0';
    }
    return 2;
}
