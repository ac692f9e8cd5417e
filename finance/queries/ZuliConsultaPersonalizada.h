#pragma once
// Custom queries over finance data: the registers the configurator offers,
// the links between receivables, invoice items, offices and persons, and the
// runner of the finance module's queries (action type 13).
#include <platform/consulta_personalizada.h>
#include <platform/registry.h>

class TZuliConstrutorConsultaPersonalizada : public platform::TnConstrutorConsultaPersonalizada {
 public:
  using TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada;
  void OnIncluirJoinLigacao(platform::TJoinList& joins, const QString& tipo) override;
};

class TZuliDPConfiguradorConsultaPersonalizada : public platform::TnDPConfiguradorConsultaPersonalizada {
  Q_OBJECT
 public:
  void AntesConfigurar(QObject* form) override;
  void DepoisConfigurar(QObject* form) override;
};

class TZuliDPConsultaPersonalizada : public platform::TnDPConsultaPersonalizada {
  Q_OBJECT
 public:
  void CreateContructor() override;
};

// The action type of the finance module's saved queries.
inline constexpr int TipoActionConsultaFinanceiro = 13;
