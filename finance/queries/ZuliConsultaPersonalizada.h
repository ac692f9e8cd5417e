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
  // Keeps the query under the code once its builder makes a statement of it
  // (a register no link reaches is refused before anything is written).
  void SalvarConsulta(int codigo, const QString& descricao, platform::TnConsultaPersonalizada& consulta) override;
  QString DescricaoConsultaSalva(int codigo) override;
};

// Headless it runs the saved query of pCodigoConsulta and writes its rows as
// CSV into the report folder; without a code, the query set on it.
class TZuliDPConsultaPersonalizada : public platform::TnDPConsultaPersonalizada {
  Q_OBJECT
 public:
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void CreateContructor() override;
  void Executar() override;
  QString ImprimirResultado() override;

 private:
  int FCodigo = 0;
};
