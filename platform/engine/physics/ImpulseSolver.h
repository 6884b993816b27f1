#pragma once

// Private to engine_physics: Bullet's sequential impulse solver with a faster inner step.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace Engine::Detail {

/// The solver spends most of its time solving one constraint row after another, and the library as
/// packaged has only its plain scalar row solvers (it picks them again at every solve). These do the
/// same arithmetic in the same order, with a vector's three components side by side, so every impulse
/// and velocity comes out the same to the bit and seeded games do not change; they leave each vector's
/// unused fourth component as it was. Where the processor has no such vector instructions the
/// library's own row solvers stay in use.
class ImpulseSolver final : public btSequentialImpulseConstraintSolver {
public:
    /// Null where they are not available.
    static btSingleConstraintRowSolver VectorRowSolverGeneric();
    static btSingleConstraintRowSolver VectorRowSolverLowerLimit();

protected:
    /// Solves the rows in the library's order with the vector row solvers called directly; what it
    /// does not handle (joints, rolling friction, a shuffled or interleaved order) goes to the library.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
};

}  // namespace Engine::Detail
