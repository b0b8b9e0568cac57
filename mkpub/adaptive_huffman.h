// The adaptive Huffman code of MicroType Express's compressed blocks: a
// tree over a fixed range of symbols whose weights start equal (with a few
// symbols favoured, for the ranges of the main symbol model) and grow by one
// for each symbol coded, the tree kept in sibling order by swapping nodes.
// The reader builds the same tree and updates it the same way, so every
// step here has to match it exactly.
#pragma once

#include "mkpub/bit_writer.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

class AdaptiveHuffmanCoder {
public:
    /// A coder for the symbols 0 to range - 1.
    explicit AdaptiveHuffmanCoder(int range);

    /// Writes symbol's code, then counts the symbol.
    void write(BitWriter& out, int symbol);

private:
    struct Node {
        int up = 0;
        int left = -1;
        int right = -1;
        int symbol = -1; // -1 for an inner node
        long weight = 0;
    };

    long sumWeights(int node);
    void countSymbolAt(int node);
    void swapNodes(int a, int b);

    std::vector<Node> m_tree; // the root is node 1; node 0 is unused
    std::vector<int> m_nodeOfSymbol;
};

} // namespace zentrope::mkpub
