// The tree lives in one array: node n's children start as 2n and 2n + 1,
// the leaves are nodes range to 2 range - 1, and weights never increase
// along the array. Counting a symbol raises the weights on its path to the
// root; a node about to outweigh the first node of its weight first trades
// places with it, which keeps that order.
#include "mkpub/adaptive_huffman.h"

#include <utility>

namespace zentrope::mkpub {

namespace {

constexpr int root = 1;

} // namespace

AdaptiveHuffmanCoder::AdaptiveHuffmanCoder(int range) : m_tree(2 * static_cast<std::size_t>(range)), m_nodeOfSymbol(range)
{
    for (int node = 2; node < 2 * range; ++node) {
        m_tree[node].up = node / 2;
        m_tree[node].weight = 1;
    }
    for (int node = 1; node < range; ++node) {
        m_tree[node].left = 2 * node;
        m_tree[node].right = 2 * node + 1;
    }
    for (int symbol = 0; symbol < range; ++symbol) {
        m_tree[range + symbol].symbol = symbol;
        m_nodeOfSymbol[symbol] = range + symbol;
    }
    sumWeights(root);
    if (range > 256 && range < 512) {
        // The main model: two literal bytes and the three one-byte copies
        // (the range's last three symbols) start ahead.
        countSymbolAt(m_nodeOfSymbol[256]);
        countSymbolAt(m_nodeOfSymbol[257]);
        for (int time = 0; time < 12; ++time)
            countSymbolAt(m_nodeOfSymbol[range - 3]);
        for (int time = 0; time < 6; ++time)
            countSymbolAt(m_nodeOfSymbol[range - 2]);
    } else {
        for (int round = 0; round < 2; ++round)
            for (int symbol = 0; symbol < range; ++symbol)
                countSymbolAt(m_nodeOfSymbol[symbol]);
    }
}

void AdaptiveHuffmanCoder::write(BitWriter& out, int symbol)
{
    const int leaf = m_nodeOfSymbol[symbol];
    std::vector<bool> path;
    for (int node = leaf; node != root; node = m_tree[node].up)
        path.push_back(m_tree[m_tree[node].up].right == node);
    for (auto bit = path.rbegin(); bit != path.rend(); ++bit)
        out.writeBit(*bit);
    countSymbolAt(leaf);
}

long AdaptiveHuffmanCoder::sumWeights(int node)
{
    if (m_tree[node].symbol < 0)
        m_tree[node].weight = sumWeights(m_tree[node].left) + sumWeights(m_tree[node].right);
    return m_tree[node].weight;
}

void AdaptiveHuffmanCoder::countSymbolAt(int node)
{
    for (; node != root; node = m_tree[node].up) {
        const long weight = m_tree[node].weight;
        int first = node;
        while (m_tree[first - 1].weight == weight)
            --first;
        if (first != node && first > root) {
            swapNodes(node, first);
            node = first;
        }
        m_tree[node].weight = weight + 1;
    }
    ++m_tree[root].weight;
}

void AdaptiveHuffmanCoder::swapNodes(int a, int b)
{
    const int upA = m_tree[a].up;
    const int upB = m_tree[b].up;
    std::swap(m_tree[a], m_tree[b]);
    m_tree[a].up = upA;
    m_tree[b].up = upB;
    for (const int node : {a, b}) {
        if (m_tree[node].symbol < 0) {
            m_tree[m_tree[node].left].up = node;
            m_tree[m_tree[node].right].up = node;
        } else {
            m_nodeOfSymbol[m_tree[node].symbol] = node;
        }
    }
}

} // namespace zentrope::mkpub
