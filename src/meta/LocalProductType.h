#pragma once

// A product's category: an index into the shop's catalogue and into its key prefixes.
enum class LocalProductType { Skin = 0, Hat = 1, Sunglasses = 2 };
inline constexpr int kProductTypeCount = 3;

// The quality tier of a stack of products, in the order the shop lays its three stacks out.
enum class ProductLevel { Basic = 0, Rare = 1, Epic = 2 };
inline constexpr int kProductLevelCount = 3;
inline constexpr int kProductsPerStack = 6;  // the grid shows at most six a row
