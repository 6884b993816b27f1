tall_order_module(NAME engine_physics DIR platform/engine/physics DEPS engine
  PRIVATE_DEPS Keld::Bullet PRIVATE_INCLUDES ${BULLET_INCLUDE_DIRS})
