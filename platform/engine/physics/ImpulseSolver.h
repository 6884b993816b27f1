#pragma once

// Private to engine_physics: Bullet's sequential impulse solver with a faster inner step.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace Engine::Detail {

/// The solver spends most of its time solving one constraint row after another, and the library as
/// packaged has only its plain scalar row solvers (it picks them again at every solve). These do the
/// same arithmetic in the same order, with a vector's three components side by side, so every impulse
/// and velocity comes out the same to the bit and seeded games do not change; they leave each vector's
/// unused fourth component as it was. Where the processor has no such vector instructions the
/// library's own row solvers stay in use. Contact groups are solved on a packed copy of their rows,
/// with the bodies of each run of rows held in registers, and their rows are built by this class's
/// own setup; both keep the library's arithmetic and order, so the results are the library's.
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
    /// Builds each manifold's contact and friction rows with the library's arithmetic in one pass,
    /// without its per-row calls and re-reads; a manifold that needs what only the library's setup
    /// does (rolling or anisotropic friction, contact points with their own stiffness, cached or two
    /// friction directions) goes to the library.
    void convertContacts(btPersistentManifold** manifolds, int numManifolds,
                         const btContactSolverInfo& info) override;
    /// Hands the packed rows' impulses and the bodies' velocity changes back before the library
    /// finishes the solve with them.
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;

public:
    /// A row as the iterations read it. Its vectors are transposed: lane 0 holds body A's linear
    /// term, lane 1 body B's, lane 2 body A's angular term and lane 3 body B's, so that the four dot
    /// products of a row are three multiplications and two additions. The velocity changes per unit
    /// of impulse have each body's inverse mass already applied. Public only for the solver's helpers.
    struct alignas(16) PackedRow {
        btVector3 x, y, z;                    // the dot products' operands
        btVector3 changeX, changeY, changeZ;  // velocity change per unit of impulse
        float rhs, cfm, jacobian, applied, lower, upper, friction;
        int contact;
        double inverseJacobian;  // the residual's divisor, in double as the library has it
    };
    /// A body's velocity changes so far; the fourth components stay zero.
    struct alignas(16) PackedBody {
        btVector3 linear, angular;
    };
    /// Consecutive rows, in solving order, between the same two bodies: their velocity changes stay
    /// in registers from the first row to the last.
    struct Run {
        int first = 0, count = 0, bodyA = 0, bodyB = 0;
    };

private:
    /// Whether ConvertContact does all that the library's setup would for this manifold.
    bool CanConvert(const btPersistentManifold& manifold, const btContactSolverInfo& info) const;
    void ConvertContact(btPersistentManifold& manifold, const btContactSolverInfo& info);
    /// Copies the rows and bodies into the packed arrays; false where some body or row needs what
    /// only the library's row solvers do (a locked axis), which then solve this group.
    bool Pack();
    bool PackRows(const btConstraintArray& from, const btAlignedObjectArray<int>& order,
                  btAlignedObjectArray<PackedRow>& to, btAlignedObjectArray<Run>& runs);
    void Unpack();

    btAlignedObjectArray<PackedRow> contacts_;
    btAlignedObjectArray<PackedRow> frictions_;
    btAlignedObjectArray<PackedBody> packedBodies_;
    btAlignedObjectArray<Run> contactRuns_;
    btAlignedObjectArray<Run> frictionRuns_;
    bool packed_ = false;
};

}  // namespace Engine::Detail
