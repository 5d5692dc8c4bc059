// The viewpoint rotation of the 3D views and the matrix product.
#include "Orvik/GUI/OpenGL/RotationMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Orvik::GUI::OpenGL {

namespace {

using CMatrix = std::array<float, 16>;

constexpr CMatrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

float* MultiplyMatrices(const float a[16], float destination[16], const float b[16]) {
    CMatrix product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Column-major indexing on both sides: row 1 of column 2 is product[9], summed from
            // a[1], a[5], a[9], a[13] times b[8] to b[11].
            const float* bColumn = b + 4 * column;
            product[4 * column + row] =
                a[row] * bColumn[0] + a[4 + row] * bColumn[1] + a[8 + row] * bColumn[2] + a[12 + row] * bColumn[3];
        }
    }
    std::copy(product.begin(), product.end(), destination);
    return destination;
}

float* MakeRotationMatrix(float destination[16], float angleX, float angleY, float angleZ) {
    const float cx = std::cos(angleX);
    const float sx = std::sin(angleX);
    const float cy = std::cos(angleY);
    const float sy = std::sin(angleY);
    const float cz = std::cos(angleZ);
    const float sz = std::sin(angleZ);
    CMatrix x = kIdentity;
    // Index 6 is row 2 of column 1, and the minus sign there makes the turn go by -angleX: at 90
    // degrees cx is 0 and sx is 1, so the y axis lands on (0, 0, -1).
    x[5] = cx;
    x[6] = -sx;
    x[9] = sx;
    x[10] = cx;
    CMatrix y = kIdentity;
    y[0] = cy;
    y[2] = sy;
    y[8] = -sy;
    y[10] = cy;
    CMatrix z = kIdentity;
    z[0] = cz;
    z[1] = -sz;
    z[4] = sz;
    z[5] = cz;
    MultiplyMatrices(x.data(), destination, y.data());
    // Z must come last and on the right, as the product does not commute. Here destination is both
    // input and output, which relies on MultiplyMatrices forming its product apart.
    return MultiplyMatrices(destination, destination, z.data());
}

} // namespace Orvik::GUI::OpenGL
