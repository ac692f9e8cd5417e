#pragma once
// User-defined queries: the registers a configurator offers, a query of
// chosen registers and fields, and the builder that joins them into one
// statement with its values bound. A module supplies the registers it
// offers and a builder that adds the links between them.
#include <platform/process_grid.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A register a configurator offers: its class, the group and entity captions
// it is listed under, and what the module says of it.
struct TabelaConsultaPersonalizada {
  QString classe, grupo, tipo, quarto, caption, tabela;
  QStringList campos;  // fields offered besides the register's own
};

// A register used by a query under an entity caption ("type").
struct TnDMConsulta {
  QString classe, tipo, tabela, alias;
  QStringList campos;  // the chosen fields
  QString caption{};   // what the user calls it; the class's menu caption when empty
};

// A link between two registers of a query: the first's fields equal the second's.
struct TJoinTable {
  const TnDMConsulta* primeiro = nullptr;
  const TnDMConsulta* segundo = nullptr;  // null: the query does not use it
  QStringList camposPrimeiro, camposSegundo;
  int tipo = 0;
};
using TJoinList = std::vector<TJoinTable>;

struct FiltroConsulta {
  const TnDMConsulta* dm = nullptr;
  QString campo;
  QString operador;  // "=", "<>", "<", "<=", ">", ">="
  QVariant valor;
};

class TnConsultaPersonalizada {
 public:
  // The table is the register's own when not given.
  TnDMConsulta& AddDM(const QString& classe, const QString& tipo, const QStringList& campos,
                      const QString& tabela = {});
  // The query's use of a register under a type (class without regard to
  // case); null when it does not use it.
  const TnDMConsulta* FindDM(const QString& classe, const QString& tipo) const;
  const std::deque<TnDMConsulta>& DMs() const { return FDMs; }
  void AddFiltro(const TnDMConsulta& dm, const QString& campo, const QString& operador, const QVariant& valor);
  const std::vector<FiltroConsulta>& Filtros() const { return FFiltros; }

 private:
  std::deque<TnDMConsulta> FDMs;
  std::vector<FiltroConsulta> FFiltros;
};

class TnConstrutorConsultaPersonalizada {
 public:
  explicit TnConstrutorConsultaPersonalizada(TnConsultaPersonalizada& consulta, TnpqPowerParam* params = nullptr)
      : FConsulta(consulta), FParams(params) {}
  virtual ~TnConstrutorConsultaPersonalizada() = default;

  /// Adds the links of the registers used under `tipo`; the framework knows none.
  virtual void OnIncluirJoinLigacao(TJoinList& joins, const QString& tipo) {}
  // Every link of the query, asked once per type it uses.
  TJoinList MontarJoins();
  // The statement: the first register, then each other one joined by a link
  // to one already there, whatever order they were chosen in (a register no
  // link reaches is refused by its caption); names checked, filter values bound.
  QString MontarSQL(QVariantList& binds);
  // The statement's rows into `destino` (redefined by its columns); with a
  // limit, only the first rows.
  void Executar(Dataset& destino, int limite = 0);

  TnConsultaPersonalizada& Consulta() const { return FConsulta; }
  TnpqPowerParam* Params() const { return FParams; }

 private:
  TnConsultaPersonalizada& FConsulta;
  TnpqPowerParam* FParams;
};

using FabricaConstrutorConsulta =
    std::function<std::unique_ptr<TnConstrutorConsultaPersonalizada>(TnConsultaPersonalizada&, TnpqPowerParam*)>;

// The configurator: the registers a module offers and the builder its
// queries use. AntesConfigurar and DepoisConfigurar run once, from
// DataModuleCreate (the form, when there is one, is passed).
class TnDPConfiguradorConsultaPersonalizada : public TnDMPowerParam {
  Q_OBJECT
 public:
  void DataModuleCreate() override;
  virtual void AntesConfigurar(QObject* form) {}
  virtual void DepoisConfigurar(QObject* form) {}

  void AddTabela(const QString& classe, const QString& grupo, const QString& tipo, const QString& quarto,
                 const QString& caption, const QString& tabela, const QStringList& campos = {});
  const std::vector<TabelaConsultaPersonalizada>& Tabelas() const { return FTabelas; }
  void SetTipoAction(int tipo) { FTipoAction = tipo; }
  int TipoAction() const { return FTipoAction; }
  void SetConstrutor(FabricaConstrutorConsulta f) { FConstrutor = std::move(f); }
  std::unique_ptr<TnConstrutorConsultaPersonalizada> CriarConstrutor(TnConsultaPersonalizada& consulta);
  // Keeps a query under a code; the module that keeps them overrides it.
  virtual void SalvarConsulta(int codigo, const QString& descricao, TnConsultaPersonalizada& consulta);
  // The description of the query kept under the code; empty when there is none.
  virtual QString DescricaoConsultaSalva(int codigo) { return {}; }
  QString GetFormClass() const override { return QStringLiteral("TnFrmConfiguradorConsultaPersonalizada"); }

 private:
  std::vector<TabelaConsultaPersonalizada> FTabelas;
  int FTipoAction = 0;
  FabricaConstrutorConsulta FConstrutor;
};

// The runner of a query: its rows in the grid (and its print).
class TnDPConsultaPersonalizada : public TnDMPowerParamGrid {
  Q_OBJECT
 public:
  TnDPConsultaPersonalizada();
  /// Installs the builder the run uses; a module's runner overrides it.
  virtual void CreateContructor();
  void Executar() override;

  TnConsultaPersonalizada FConsulta;
  std::unique_ptr<TnConstrutorConsultaPersonalizada> FConstrutor;
};

// Which runner serves the actions of a type (13: the finance module's
// queries): set by a library as it loads, taken back as it unloads.
using FabricaConsulta = std::function<std::unique_ptr<TnDPConsultaPersonalizada>()>;
void SetActionPowerInfo(int tipoAction, FabricaConsulta criar);
void RemoverActionPowerInfo(int tipoAction);
// A new runner for the type; null when no library serves it.
std::unique_ptr<TnDPConsultaPersonalizada> CriarConsultaDaAction(int tipoAction);

class ActionPowerInfoRegistrar {
 public:
  ActionPowerInfoRegistrar(int tipoAction, FabricaConsulta criar) : FTipo(tipoAction) {
    SetActionPowerInfo(tipoAction, std::move(criar));
  }
  ~ActionPowerInfoRegistrar() { RemoverActionPowerInfo(FTipo); }
  ActionPowerInfoRegistrar(const ActionPowerInfoRegistrar&) = delete;
  ActionPowerInfoRegistrar& operator=(const ActionPowerInfoRegistrar&) = delete;

 private:
  int FTipo;
};

}  // namespace platform
