/*
 * Links a child into its parent as the last sibling and places it below the parent and right of
 * the previous sibling; parents own their children, so clearing them destroys them.
 */
#include "forms/controls/zk_tree.h"

namespace zk {

ZkTree& ZkTree::Append(std::unique_ptr<ZkTree> child)
{
    ZkTree& node = *child;
    node.parent = this;
    node.depth = depth + 1;
    node.previous = children.empty() ? nullptr : children.back().get();
    node.next = nullptr;
    if (node.previous)
        node.previous->next = &node;
    node.top = bottom;
    node.bottom = node.top + node.height;
    node.left = node.previous ? node.previous->right : left;
    node.right = node.left + node.width;
    children.push_back(std::move(child));
    return node;
}

void ZkTree::RemoveChildren()
{
    children.clear();
}

} // namespace zk
