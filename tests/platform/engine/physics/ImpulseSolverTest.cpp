#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/physics/ImpulseSolver.h"

using Engine::Detail::ImpulseSolver;

namespace {

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Fills a vector's fourth component too, with a value no arithmetic here produces, so that a solver
// writing it shows.
btVector3 Vec(float x, float y, float z) {
    btVector3 v(x, y, z);
    v.m_floats[3] = 12345.678f;
    return v;
}

struct Row {
    btSolverBody a;
    btSolverBody b;
    btSolverConstraint c;
};

// A body as the solver's setup leaves it; `dynamic` is whether it stands for a simulated body (the
// row solvers only push those).
btSolverBody Body(std::mt19937& rng, btRigidBody* original) {
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    btSolverBody body;
    std::memset(static_cast<void*>(&body), 0, sizeof body);
    body.m_deltaLinearVelocity = Vec(u(rng), u(rng), u(rng));
    body.m_deltaAngularVelocity = Vec(u(rng), u(rng), u(rng));
    body.m_angularFactor = Vec(1, u(rng) > 0 ? 1 : 0, 1);
    body.m_linearFactor = Vec(1, 1, u(rng) > 2 ? 0 : 1);
    const float inverseMass = 1.0f / (0.1f + std::abs(u(rng)));
    body.m_invMass = Vec(inverseMass, inverseMass, inverseMass);
    body.m_originalBody = original;
    return body;
}

btSolverConstraint Constraint(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btSolverConstraint c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    btVector3 n = btVector3(u(rng), u(rng), u(rng)) + btVector3(0, 2, 0);
    n.normalize();
    c.m_contactNormal1 = Vec(n.x(), n.y(), n.z());
    c.m_contactNormal2 = Vec(-n.x(), -n.y(), -n.z());
    c.m_relpos1CrossNormal = Vec(u(rng), u(rng), u(rng));
    c.m_relpos2CrossNormal = Vec(u(rng), u(rng), u(rng));
    c.m_angularComponentA = Vec(u(rng), u(rng), u(rng));
    c.m_angularComponentB = Vec(u(rng), u(rng), u(rng));
    c.m_appliedImpulse = 2.0f * u(rng);
    c.m_jacDiagABInv = 0.05f + std::abs(u(rng));
    c.m_rhs = 4.0f * u(rng);
    c.m_cfm = 0.01f * std::abs(u(rng));
    c.m_lowerLimit = -std::abs(u(rng));
    c.m_upperLimit = std::abs(u(rng));
    return c;
}

void ExpectSameBytes(const void* x, const void* y, std::size_t size, const char* what, int row) {
    EXPECT_EQ(std::memcmp(x, y, size), 0) << what << " differs in row " << row;
}

class ImpulseSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ImpulseSolver::VectorRowSolverGeneric())
            GTEST_SKIP() << "no vector row solvers on this processor";
    }
    btSequentialImpulseConstraintSolver library_;
    btRigidBody original_{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, nullptr)};
};

// Each row solved both ways from the same state must leave both bodies and the row byte for byte the
// same, and report the same residual; the rows cover an impulse within its limits, clamped at either
// limit, and rows against a fixed body on either side.
TEST_F(ImpulseSolverTest, SolveEveryRowAsTheLibraryDoesToTheBit) {
    struct Kind {
        btSingleConstraintRowSolver mine;
        btSingleConstraintRowSolver theirs;
        const char* name;
    };
    const Kind kinds[] = {
        {ImpulseSolver::VectorRowSolverGeneric(), library_.getScalarConstraintRowSolverGeneric(), "generic"},
        {ImpulseSolver::VectorRowSolverLowerLimit(), library_.getScalarConstraintRowSolverLowerLimit(),
         "lower limit"},
    };
    std::mt19937 rng(20261224);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        int clampedLow = 0, clampedHigh = 0, free = 0;
        for (int i = 0; i < 4000; ++i) {
            Row row{Body(rng, i % 7 == 3 ? nullptr : &original_),
                    Body(rng, i % 5 == 1 ? nullptr : &original_), Constraint(rng)};
            Row mine = row;
            Row theirs = row;
            const float residualMine = kind.mine(mine.a, mine.b, mine.c);
            const float residualTheirs = kind.theirs(theirs.a, theirs.b, theirs.c);
            EXPECT_EQ(Bits(residualMine), Bits(residualTheirs)) << "row " << i;
            ExpectSameBytes(&mine.a, &theirs.a, sizeof mine.a, "body A", i);
            ExpectSameBytes(&mine.b, &theirs.b, sizeof mine.b, "body B", i);
            ExpectSameBytes(&mine.c, &theirs.c, sizeof mine.c, "row", i);
            const float applied = theirs.c.m_appliedImpulse;
            if (applied == row.c.m_lowerLimit) {
                ++clampedLow;
            } else if (applied == row.c.m_upperLimit) {
                ++clampedHigh;
            } else {
                ++free;
            }
            if (::testing::Test::HasFailure()) return;
        }
        // The random rows reach every branch.
        EXPECT_GT(clampedLow, 100);
        EXPECT_GT(free, 100);
        if (kind.mine == ImpulseSolver::VectorRowSolverGeneric()) {
            EXPECT_GT(clampedHigh, 100);
        }
    }
}

// A small world of boxes dropped in a pile onto a floor, stepped with either solver.
class Pile {
public:
    explicit Pile(btSequentialImpulseConstraintSolver& solver)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver, &configuration_),
          box_(btVector3(0.85f, 0.15f, 0.85f)),
          floor_(btVector3(10, 0.5f, 10)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        auto add = [this](btCollisionShape& shape, float mass, const btVector3& at,
                          const btQuaternion& turn) {
            btVector3 inertia(0, 0, 0);
            if (mass > 0) shape.calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
            info.m_startWorldTransform = btTransform(turn, at);
            info.m_friction = 0.8f;
            bodies_.push_back(std::make_unique<btRigidBody>(info));
            world_.addRigidBody(bodies_.back().get());
        };
        add(floor_, 0, btVector3(0, -0.5f, 0), btQuaternion::getIdentity());
        // A kinematic box beside the pile, which the falling boxes strike: a body that pushes and is
        // never pushed.
        add(box_, 0, btVector3(1.3f, 0.15f, 0.2f), btQuaternion::getIdentity());
        bodies_.back()->setCollisionFlags(bodies_.back()->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
        bodies_.back()->setActivationState(DISABLE_DEACTIVATION);
        for (int i = 0; i < 8; ++i) {
            add(box_, 1, btVector3(0.1f * static_cast<float>(i % 3), 0.2f + 0.32f * static_cast<float>(i), 0),
                btQuaternion(btVector3(0, 1, 0), 0.3f * static_cast<float>(i)));
            if (i % 2) bodies_.back()->setRestitution(0.4f);  // some bounce, so restitution counts
        }
    }
    void Step(int steps) {
        for (int i = 0; i < steps; ++i) world_.stepSimulation(0.02f, 0, 0.02f);
    }
    const std::vector<std::unique_ptr<btRigidBody>>& Bodies() const { return bodies_; }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btDiscreteDynamicsWorld world_;
    btBoxShape box_;
    btBoxShape floor_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The library picks its own row solvers again at every solve; the pile is only a fair comparison if
// the vector ones are the ones in use while the rows are solved.
TEST_F(ImpulseSolverTest, APileSettlesExactlyAsWithTheLibrarysSolver) {
    ImpulseSolver solver;
    btSequentialImpulseConstraintSolver plain;
    Pile mine(solver);
    Pile theirs(plain);
    for (int round = 0; round < 6; ++round) {
        mine.Step(25);
        theirs.Step(25);
        ASSERT_EQ(solver.getActiveConstraintRowSolverGeneric(), ImpulseSolver::VectorRowSolverGeneric());
        ASSERT_EQ(solver.getActiveConstraintRowSolverLowerLimit(),
                  ImpulseSolver::VectorRowSolverLowerLimit());
        for (std::size_t i = 0; i < mine.Bodies().size(); ++i) {
            const btRigidBody& x = *mine.Bodies()[i];
            const btRigidBody& y = *theirs.Bodies()[i];
            ExpectSameBytes(&x.getWorldTransform(), &y.getWorldTransform(), sizeof(btTransform), "pose",
                            static_cast<int>(i));
            ExpectSameBytes(&x.getLinearVelocity(), &y.getLinearVelocity(), 3 * sizeof(float), "velocity",
                            static_cast<int>(i));
            ExpectSameBytes(&x.getAngularVelocity(), &y.getAngularVelocity(), 3 * sizeof(float), "spin",
                            static_cast<int>(i));
        }
        ASSERT_FALSE(::testing::Test::HasFailure()) << "after " << 25 * (round + 1) << " steps";
    }
    // The boxes did meet: the top one is no longer where it started.
    EXPECT_LT(mine.Bodies().back()->getWorldTransform().getOrigin().y(), 0.2f + 0.32f * 7);
}

}  // namespace
