#pragma once
// The finance data audit: the chosen groups of checks run as one statement
// for an office and a period; the findings are listed under their group's
// heading, and opening one shows its record (or its transaction in the work
// area) and runs the audit again.
#include "ZuliAuditoriaVerificacoes.h"

#include <platform/process_tab.h>

#include <QDate>
#include <functional>
#include <vector>

class TZuliDPAuditoriaDados : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  TZuliDPAuditoriaDados();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;

  struct TnAuditoriaFin {
    int tipo = 0;
    QString chave, descricao, doc;
  };
  struct TnGrupoAuditorias {
    int grupo = 0;
    std::vector<int> auditorias;  // indexes into Achados()
  };
  const std::vector<TnGrupoAuditorias>& Grupos() const { return FGrupos; }
  const std::vector<TnAuditoriaFin>& Achados() const { return FAchados; }
  // The checks left out of the last run, each naming the table it lacks.
  const QStringList& NaoExecutadas() const { return FNaoExecutadas; }

  // Whether ";" + n occurs in ";" + the ticked list.
  bool GrupoSelecionado(int grupo) const;
  // Opens the current row's finding (a heading does nothing), then runs again.
  void AbrirAuditoria();
  // Where a finding goes; set by a caller that opens findings itself.
  std::function<void(const zuli::auditoria::Abertura&)> OnAbrirRegistro;
  // The register on the finding's record, its accounting entries first when
  // asked; a record no longer there, or a register not installed, is said.
  void AbrirCadastroAuditoria(const zuli::auditoria::Abertura& abertura);

 private:
  void CarregarParametrosAuditoria();
  void ProcessarAuditorias();
  void CarregarAuditorias();
  void AbrirTransacaoAuditoria(const QString& acerto);
  bool EhCabecalho(int linha) const;

  QString FParAuditoria;
  QDate FParDataIni, FParDataFim;
  int FParCodigoEscrit = 0;
  std::vector<TnAuditoriaFin> FAchados;
  std::vector<TnGrupoAuditorias> FGrupos;
  QStringList FNaoExecutadas;
};
