// Tests of the viewpoint rotation of the 3D views and of the matrix product, against the rotation
// computed apart in double precision: the transpose of Rz times Ry times Rx, the matrix the OpenGL
// widget's viewpoint is turned by.
#include "Orvik/GUI/OpenGL/RotationMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

using Orvik::GUI::OpenGL::MakeRotationMatrix;
using Orvik::GUI::OpenGL::MultiplyMatrices;

namespace {

using CFloatMatrix = std::array<float, 16>;
// Row-major, [row][column].
using CReferenceMatrix = std::array<std::array<double, 3>, 3>;

constexpr double kHalfPi = std::numbers::pi / 2;

CReferenceMatrix ReferenceProduct(const CReferenceMatrix& a, const CReferenceMatrix& b) {
    CReferenceMatrix result{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                result[row][column] += a[row][k] * b[k][column];
    return result;
}

// The rotation that turns by x about the x axis, then by y about y, then by z about z (column
// vectors, counter-clockwise seen from the axis' positive end).
CReferenceMatrix TurnXThenYThenZ(double x, double y, double z) {
    const CReferenceMatrix rx{{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
    const CReferenceMatrix ry{{{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}}};
    const CReferenceMatrix rz{{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
    return ReferenceProduct(rz, ReferenceProduct(ry, rx));
}

CFloatMatrix RotationOf(float x, float y, float z) {
    CFloatMatrix matrix;
    matrix.fill(-7.0F); // every element must be written
    EXPECT_EQ(MakeRotationMatrix(matrix.data(), x, y, z), matrix.data());
    return matrix;
}

} // namespace

TEST(RotationMatrix, IsTheTransposeOfTheRotationTurningAboutXThenYThenZ) {
    const std::array<std::array<double, 3>, 7> angleTriples{{
        {0, 0, 0},
        {0.3, 0, 0},
        {0, -1.1, 0},
        {0, 0, 2.5},
        {0.4, 0.7, -0.2},
        {-2.9, 1.3, 3.1},
        {kHalfPi, kHalfPi, kHalfPi},
    }};
    for (const auto& angles : angleTriples) {
        SCOPED_TRACE(testing::Message() << angles[0] << ", " << angles[1] << ", " << angles[2]);
        const CFloatMatrix matrix =
            RotationOf(static_cast<float>(angles[0]), static_cast<float>(angles[1]), static_cast<float>(angles[2]));
        const CReferenceMatrix turn = TurnXThenYThenZ(angles[0], angles[1], angles[2]);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // Transposed: the matrix's (row, column) is the turn's (column, row); the fourth row and
                // column are the identity's.
                const double expected = row < 3 && column < 3 ? turn[column][row] : (row == column ? 1.0 : 0.0);
                EXPECT_NEAR(matrix[4 * column + row], expected, 1e-6) << "row " << row << ", column " << column;
            }
        }
    }
}

TEST(RotationMatrix, QuarterTurnsPutTheSinesWhereOpenGLReadsThem) {
    const CFloatMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(RotationOf(0, 0, 0), identity);

    const CFloatMatrix aboutX = RotationOf(static_cast<float>(kHalfPi), 0, 0);
    EXPECT_FLOAT_EQ(aboutX[6], -1.0F);
    EXPECT_FLOAT_EQ(aboutX[9], 1.0F);
    EXPECT_NEAR(aboutX[5], 0.0F, 1e-6);
    EXPECT_NEAR(aboutX[10], 0.0F, 1e-6);

    const CFloatMatrix aboutZ = RotationOf(0, 0, static_cast<float>(kHalfPi));
    EXPECT_FLOAT_EQ(aboutZ[1], -1.0F);
    EXPECT_FLOAT_EQ(aboutZ[4], 1.0F);
}

TEST(RotationMatrix, MultiplyingIntoAnOperandGivesTheSameProduct) {
    CFloatMatrix a;
    CFloatMatrix b;
    for (int i = 0; i < 16; ++i) {
        a[i] = static_cast<float>(i + 1) * 0.5F;
        b[i] = static_cast<float>(i % 5) - 2.0F;
    }
    CFloatMatrix separate;
    EXPECT_EQ(MultiplyMatrices(a.data(), separate.data(), b.data()), separate.data());
    // (a times b), row 1, column 2: a[1] b[8] + a[5] b[9] + a[9] b[10] + a[13] b[11].
    EXPECT_FLOAT_EQ(separate[4 * 2 + 1], a[1] * b[8] + a[5] * b[9] + a[9] * b[10] + a[13] * b[11]);

    CFloatMatrix intoLeft = a;
    MultiplyMatrices(intoLeft.data(), intoLeft.data(), b.data());
    EXPECT_EQ(intoLeft, separate);
    CFloatMatrix intoRight = b;
    MultiplyMatrices(a.data(), intoRight.data(), intoRight.data());
    EXPECT_EQ(intoRight, separate);
}
