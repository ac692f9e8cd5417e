#pragma once
// Puts the module's default jobs in place after every database conversion.
#include <QObject>

class TZuliJobCadastro {
 public:
  static void DepoisConverter(QObject* sender);
};
